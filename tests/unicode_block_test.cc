// The block the built pelko appends in Unicode mode (option A): UTF-8, the
// reply's line ends, the cut line "-- ", no trailing blanks, every framed line
// as wide as the border in display columns; and, for text that code page 437
// can hold, exactly the PC-mode block converted.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/glyph.h"
#include "base/glyph_text.h"
#include "config/config_record.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using pelko::Glyph;
using pelko::test_support::Outcome;
using pelko::test_support::RunPelko;
using pelko::test_support::TempDir;
namespace config = pelko::config;

constexpr int kWidth = 40;
// The shipped frame: line drawing in the extended set, plain in the 7-bit one.
constexpr uint8_t kExtendedSet[12] = {0xB3, 0xB3, 0xB3, 0xC4, 0xC4, 0xDA,
                                      0xC2, 0xBF, 0xC0, 0xC1, 0xD9, 0xFE};
constexpr char kSevenBitSet[] = "|||--++++++*";

struct Layout {
  bool border = true;
  uint8_t CharSet = 0;
  bool format = true;
  bool cut_line = true;
  bool tag_line = true;
};

config::ConfigRecord LayoutRecord(const Layout& layout, config::TextMode mode) {
  config::ConfigRecord record = pelko::test_support::SampleRecord("TAGS.TXT");
  record.Version.Assign("3.30");
  record.SigFile.Assign("SIG.TXT");
  record.TagLine.Assign("Signed.");
  for (int i = 0; i < 12; ++i) {
    record.BorderChars[i] = kExtendedSet[i];
    record.BorderChars[12 + i] = static_cast<uint8_t>(kSevenBitSet[i]);
  }
  for (int c = 128; c < 256; ++c) record.SevenBitMap[c - 128] = '?';
  record.SevenBitMap[0x82 - 128] = 'e';  // é
  record.SevenBitMap[0x84 - 128] = 'a';  // ä
  record.BorderOn = layout.border ? config::kFlagOn : config::kFlagOff;
  record.CharSet = layout.CharSet;
  record.FormatOn = layout.format ? config::kFlagOn : config::kFlagOff;
  record.CutLineOn = layout.cut_line ? config::kFlagOn : config::kFlagOff;
  record.TagLineOn = layout.tag_line ? config::kFlagOn : config::kFlagOff;
  record.BorderWidth = kWidth;
  record.BorderHeight = 0;
  record.PhraseNumber = 1;
  record.StatusColor = 0x70;
  record.UnicodeOn = mode == config::TextMode::kUnicode ? config::kFlagOn : 0;
  return record;
}

// What one signed run appended to the reply.
std::string SignedBlock(const Layout& layout, config::TextMode mode, const std::string& sig,
                        const std::string& tags, const std::string& reply) {
  TempDir dir;
  dir.Write("PELKO.PKO", pelko::test_support::RecordText(LayoutRecord(layout, mode)));
  dir.Write("SIG.TXT", sig);
  dir.Write("TAGS.TXT", tags);
  dir.Write("reply.txt", reply);
  Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "A"});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string after = dir.Read("reply.txt");
  EXPECT_TRUE(after.starts_with(reply)) << after;
  return after.substr(std::min(after.size(), reply.size()));
}

// Text as code page 437 bytes (each glyph's byte) and back.
std::string ToCp437(std::string_view utf8) {
  std::string out;
  for (const Glyph& g : pelko::SplitGlyphs(utf8)) {
    const int c = pelko::ToCp437(g);
    out += c < 0 ? '?' : static_cast<char>(c);
  }
  return out;
}
std::string FromCp437(std::string_view bytes) {
  std::string out;
  for (char c : bytes) pelko::Cp437ShownGlyph(static_cast<uint8_t>(c)).AppendTo(out);
  return out;
}

// UTF-8 lines ended by LF.
std::string LfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The PC-mode block as Unicode mode writes it: each CR LF line's CP437 as
// UTF-8 without trailing blanks and with line_end, the cut line "-- ".
std::string Converted(const std::string& pc_block, bool cut_line, std::string_view line_end) {
  std::string out;
  std::size_t from = 0;
  bool first = true;
  for (std::size_t at = pc_block.find("\r\n"); at != std::string::npos;
       at = pc_block.find("\r\n", from)) {
    std::string line = FromCp437(pc_block.substr(from, at - from));
    while (line.ends_with(' ')) line.pop_back();
    if (first && cut_line && line == "--") line = "-- ";
    if (!line.empty()) first = false;
    out += line;
    out += line_end;
    from = at + 2;
  }
  EXPECT_EQ(from, pc_block.size()) << "a PC block ends with CR LF";
  return out;
}

bool IsUtf8(const std::string& text) {
  return pelko::ToUtf8(pelko::SplitGlyphs(text, pelko::InvalidByte::kReplacement)) ==
         pelko::ToUtf8(pelko::SplitGlyphs(text, pelko::InvalidByte::kCp437));
}

// The rules every Unicode-mode block keeps with the LF reply it follows.
void CheckUnicodeBlock(const std::string& block, const Layout& layout, const std::string& what) {
  EXPECT_TRUE(IsUtf8(block)) << what << "\n" << block;
  EXPECT_EQ(block.find('\r'), std::string::npos) << what << "\n" << block;
  ASSERT_TRUE(block.ends_with('\n')) << what << "\n" << block;
  std::vector<std::string> lines;
  for (std::size_t from = 0, at; (at = block.find('\n', from)) != std::string::npos;
       from = at + 1) {
    lines.push_back(block.substr(from, at - from));
  }
  if (layout.cut_line) {
    ASSERT_FALSE(lines.empty()) << what;
    EXPECT_EQ(lines.front(), "-- ") << what;
    lines.erase(lines.begin());
  }
  ASSERT_FALSE(lines.empty()) << what;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    EXPECT_FALSE(line.ends_with(' ')) << what << ": \"" << line << "\"";
    // With the border, every line but the tag-line under it is framed.
    const bool framed = layout.border && !(layout.tag_line && i + 1 == lines.size());
    if (framed) {
      EXPECT_EQ(pelko::DisplayWidth(line), kWidth) << what << ": " << line;
    } else {
      EXPECT_LE(pelko::DisplayWidth(line), kWidth) << what << ": " << line;
    }
  }
}

const Layout kLayouts[] = {
    {},
    {.border = false},
    {.CharSet = 12},
    {.border = false, .CharSet = 12},
    {.format = false},
    {.cut_line = false},
    {.tag_line = false},
    {.border = false, .format = false, .cut_line = false, .tag_line = false},
};

std::string Describe(const Layout& l) {
  return std::string(l.border ? "border" : "no border") + (l.CharSet ? ", 7-bit" : ", extended") +
         (l.format ? ", formatting" : ", no formatting") + (l.cut_line ? ", cut line" : "") +
         (l.tag_line ? ", tag-line" : "");
}

// Text that code page 437 holds, as UTF-8: a sig of three lines, one of them
// empty, and one phrase with formatting codes.
const std::string kSigLines[] = {"Zo\u00EB M\u00E4kinen", "", "Caf\u00E9 \u00BD-price \u00B1 1"};
const std::string kPhrase = "Hello ~1caf\u00E9 ~2\u00BF^^qu\u00E9 tal? \u2588";

// The sig and tag-phrase files as PC mode reads them.
std::string PcSig() {
  std::string sig;
  for (const std::string& line : kSigLines) sig += ToCp437(line) + "\r\n";
  return sig;
}
std::string PcTags() {
  return "; one phrase\r\n" + ToCp437(kPhrase) + "\r\n";
}

// Whole runs in both modes on the same files; the reply's last line end
// chooses the Unicode block's.
void ExpectThePcBlockConverted(const std::string& unicode_sig, const std::string& unicode_tags) {
  const struct {
    std::string reply;
    std::string line_end;
  } kReplies[] = {{"> quoted\n", "\n"}, {"> quoted\r\n", "\r\n"}, {"> no line end", "\n"}};
  for (const Layout& layout : kLayouts) {
    for (const auto& r : kReplies) {
      const std::string what = Describe(layout) + ", reply \"" + r.reply + "\"";
      const std::string pc = SignedBlock(layout, config::TextMode::kPc, PcSig(), PcTags(), r.reply);
      const std::string unicode =
          SignedBlock(layout, config::TextMode::kUnicode, unicode_sig, unicode_tags, r.reply);
      EXPECT_EQ(unicode, Converted(pc, layout.cut_line, r.line_end)) << what;
      if (r.reply.ends_with("d\n")) CheckUnicodeBlock(unicode, layout, what);
    }
  }
}

// The same code page 437 files for both: bytes that are not UTF-8 read as
// their code page 437 characters in Unicode mode too.
TEST(UnicodeBlockTest, IsThePcBlockConvertedForTheSameFiles) {
  ExpectThePcBlockConverted(PcSig(), PcTags());
}

TEST(UnicodeBlockTest, IsThePcBlockConvertedFromUtf8Files) {
  std::string tags = "; one phrase\n" + kPhrase + "\n";
  ExpectThePcBlockConverted(LfLines({kSigLines[0], kSigLines[1], kSigLines[2]}), tags);
}

// A framed block as the shipped frame draws it, to spell expected lines.
TEST(UnicodeBlockTest, TheShippedFrameInUtf8) {
  const std::string block =
      SignedBlock({}, config::TextMode::kUnicode, "Ann\r\n", "Hello world\r\n", "> quoted\n");
  const std::string top = "\u250C\u2500\u2500\u2500\u2500\u2500\u252C";
  EXPECT_EQ(block.substr(0, 4), "-- \n");
  EXPECT_TRUE(block.substr(4).starts_with(top)) << block;
  EXPECT_NE(block.find("\u2502 Ann \u2502 Hello world"), std::string::npos) << block;
  EXPECT_TRUE(block.ends_with("\u25A0 Pelko 3.30 \u25A0 Signed.\n")) << block;
  CheckUnicodeBlock(block, {}, "shipped frame");
}

// Latin, Polish, Cyrillic and CJK in the sig, an emoji in the phrase: the
// rules hold in every layout, and the text goes out as it was written.
TEST(UnicodeBlockTest, TextOfAnyScriptInEveryLayout) {
  const std::vector<std::string> sig = {"Zo\u00EB M\u00E4kinen", "\u0141\u00F3d\u017A",
                                        "\u0410\u043D\u043D\u0430 \u041F.",
                                        "\u5C71\u7530\u592A\u90CE"};
  const std::string phrase = "Kawa \u2615 ~1i do dzie\u0142a \U0001F642";
  for (const Layout& layout : kLayouts) {
    const std::string what = Describe(layout);
    const std::string block = SignedBlock(layout, config::TextMode::kUnicode, LfLines(sig),
                                          "; one phrase\n" + phrase + "\n", "> quoted\n");
    CheckUnicodeBlock(block, layout, what);
    for (const std::string& line : sig) {
      EXPECT_NE(block.find(line), std::string::npos) << what << ": " << line << "\n" << block;
    }
    if (layout.CharSet == 0) {
      EXPECT_NE(block.find("\U0001F642"), std::string::npos) << what << "\n" << block;
    } else {
      // The 7-bit set makes the phrase ASCII.
      EXPECT_EQ(block.find("\U0001F642"), std::string::npos) << what << "\n" << block;
    }
  }
}

// Clusters as people put them in sigs: every code point reaches the block,
// and the frame counts the columns a terminal gives them.
TEST(UnicodeBlockTest, EveryCodePointOfTheSigAndPhraseIsSigned) {
  const std::vector<std::string> sig = {
      "Mira \U0001F468\u200D\U0001F469\u200D\U0001F467 family",
      "\u4DC0 \u0915\u093F \U0001F44D\U0001F3FD",
      "\u2764\uFE0F \U0001F1EB\U0001F1EE e\u0301 \U0001FA75",
      "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 4",
  };
  const std::string phrase =
      "Fam \U0001F468\u200D\U0001F469\u200D\U0001F467 x \U0001F44D\U0001F3FD";
  for (const Layout& layout : kLayouts) {
    if (layout.CharSet != 0) continue;  // the 7-bit set makes them ASCII
    const std::string what = Describe(layout);
    const std::string block = SignedBlock(layout, config::TextMode::kUnicode, LfLines(sig),
                                          "; one phrase\n" + phrase + "\n", "> quoted\n");
    CheckUnicodeBlock(block, layout, what);
    for (std::string line : sig) {
      if (line.find("e\u0301") != std::string::npos)
        line.replace(line.find("e\u0301"), 3, "\u00E9");
      EXPECT_NE(block.find(line), std::string::npos) << what << ": " << line << "\n" << block;
    }
    // The phrase takes more than its column: it goes on in the next line.
    EXPECT_NE(block.find("Fam \U0001F468\u200D\U0001F469\u200D\U0001F467 x"), std::string::npos)
        << what << "\n"
        << block;
    EXPECT_NE(block.find("\U0001F44D\U0001F3FD"), std::string::npos) << what << "\n" << block;
  }
}

// Words wider than the phrase's rows: a line of 48 ideographs without a
// blank, a word of 52 letters and a long address are broken, never cut.
// Every code point of each reaches the signed block, and the frame keeps
// its width.
TEST(UnicodeBlockTest, AWordWiderThanTheBorderIsBrokenNotCut) {
  const std::vector<std::string> sig = {"Ann", "B.", "C.", "D.", "F."};
  std::string ideographs;
  for (int i = 0; i < 24; ++i) ideographs += "\u6F22\u5B57";
  const std::string phrases[] = {
      ideographs,
      "Pneumonoultramicroscopicsilicovolcanoconiosisxyzabcd",
      "See https://example.org/some/very/long/path/that/does/not/fit/here.html ok",
  };
  // What is left of a block without its frame, blanks, sig and tag-line.
  auto phrase_text = [&sig](const std::string& block) {
    std::string text;
    for (const Glyph& g : pelko::SplitGlyphs(block)) {
      const char32_t u = g.CodePoint();
      if (u == U' ' || u == U'\n' || (u >= 0x2500 && u <= 0x25FF)) continue;
      g.AppendTo(text);
    }
    for (const std::string& cut : {std::string("--"), std::string("Pelko3.30Signed.")}) {
      if (const std::size_t at = text.find(cut); at != std::string::npos)
        text.erase(at, cut.size());
    }
    for (const std::string& line : sig) text.erase(text.find(line), line.size());
    return text;
  };
  for (const std::string& phrase : phrases) {
    for (const Layout& layout : kLayouts) {
      const std::string what = Describe(layout) + ": " + phrase;
      const std::string block = SignedBlock(layout, config::TextMode::kUnicode, LfLines(sig),
                                            "; one phrase\n" + phrase + "\n", "> quoted\n");
      CheckUnicodeBlock(block, layout, what);
      if (layout.CharSet != 0) continue;  // the 7-bit set makes the phrase ASCII
      std::string expected = phrase;
      std::erase(expected, ' ');
      EXPECT_EQ(phrase_text(block), expected) << what << "\n" << block;
    }
  }
}

}  // namespace
