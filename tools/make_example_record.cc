// Writes the configuration records shipped as examples/PELKO.PKO (Unicode
// mode), examples/pc/PELKO.PKO (PC mode, the historic record) and
// examples/news/PELKO.PKO (Unicode mode, a block of at most four lines for
// news), so that every byte of them is reproducible:
// make_example_record [pc|news] OUTPUT-FILE.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/version.h"
#include "config/config_record.h"
#include "platform/files.h"

namespace {

using pelko::config::ConfigRecord;

// Twelve characters per set, in the order of the border roles: left edge,
// divider, right edge, top, bottom, top-left, top junction, top-right,
// bottom-left, bottom junction, bottom-right, tag-line mark.
constexpr uint8_t kExtendedBorder[12] = {0xB3, 0xB3, 0xB3, 0xC4, 0xC4, 0xDA,
                                         0xC2, 0xBF, 0xC0, 0xC1, 0xD9, 0xFE};
constexpr uint8_t kSevenBitBorder[12] = {'|', '|', '|', '-', '-', '+',
                                         '+', '+', '+', '+', '+', '*'};

// CP437 codes 128 to 255 as plain ASCII: accented letters become their base
// letters, line-drawing characters '|', '-' or '+', blocks and shades '#'.
constexpr std::string_view kSevenBitMap =
    "CueaaaaceeeiiiAA"   // 128-143
    "EaAooouuyOUcLYPf"   // 144-159
    "aiounNao?--?\?!<>"  // 160-175 (\? keeps "??!" from reading as a trigraph)
    "###|++++++|+++++"   // 176-191
    "++++-++++++++-++"   // 192-207
    "+++++++++++#####"   // 208-223
    "asGpSsutFTOd8fen"   // 224-239
    "=+><()/~o..vn2* ";  // 240-255

enum class Kind { kUnicode, kPc, kNews };

ConfigRecord ExampleRecord(Kind kind) {
  const bool unicode = kind != Kind::kPc;
  ConfigRecord r;
  r.Version.Assign(pelko::kPelkoVersion);
  r.SigFile.Assign("PELKO.SIG");
  r.PhraseFile.Assign("PELKO.TAG");
  r.TagLine.Assign("Signed, sealed, and only slightly witty.");
  r.Reserved248 = 0x80;
  for (int k = 0; k < 12; ++k) {
    r.BorderChars[static_cast<std::size_t>(k)] = kExtendedBorder[k];
    r.BorderChars[static_cast<std::size_t>(12 + k)] = kSevenBitBorder[k];
  }
  r.CutLineOn = pelko::config::kFlagOn;
  r.FormatOn = pelko::config::kFlagOn;
  r.TagLineOn = pelko::config::kFlagOn;
  r.BorderOn = pelko::config::kFlagOn;
  static_assert(kSevenBitMap.size() == 128);
  for (std::size_t i = 0; i < 128; ++i) r.SevenBitMap[i] = static_cast<uint8_t>(kSevenBitMap[i]);
  r.BorderWidth = 76;
  r.BorderHeight = 0;
  r.PhraseNumber = 1;
  r.CharSet = pelko::config::kExtendedSet;
  r.FrameColor = 0x1B;      // light cyan on blue
  r.SigColor = 0x1E;        // yellow on blue
  r.PhraseColor = 0x17;     // light grey on blue
  r.SelectColor = 0x2F;     // white on green
  r.PromptColor = 0x5F;     // white on magenta
  r.HelpColor = 0x30;       // black on cyan
  r.ViewFrameColor = 0x1F;  // white on blue
  r.ViewTextColor = 0x17;   // light grey on blue
  r.MessageColor = 0x4F;    // white on red
  r.StatusColor = 0x70;     // black on light grey
  r.UnicodeOn = unicode ? pelko::config::kFlagOn : 0;
  if (kind == Kind::kNews) {
    // News readers refuse or warn at a signature of more than four lines:
    // the sig's lines alone, the phrase beside them, no border, no tag-line.
    r.BorderOn = 0;
    r.TagLineOn = 0;
    r.BorderWidth = 72;
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view variant = argc == 3 ? std::string_view(argv[1]) : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && variant != "pc" && variant != "news")) {
    std::fprintf(stderr, "usage: make_example_record [pc|news] OUTPUT-FILE\n");
    return 2;
  }
  const Kind kind = variant == "pc" ? Kind::kPc : variant == "news" ? Kind::kNews : Kind::kUnicode;
  const pelko::config::RecordBytes bytes = pelko::config::EncodeRecord(ExampleRecord(kind));
  pelko::Status status = pelko::platform::WriteFileAtomically(
      argv[argc - 1], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!status.ok()) {
    std::fprintf(stderr, "make_example_record: %s\n", status.message().c_str());
    return 1;
  }
  return 0;
}
