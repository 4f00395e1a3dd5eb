// A tag-phrase file as the placement reads it: the phrases its loader keeps
// and the glyphs DecodePhrase makes of them, in both text modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "phrases/phrase_list.h"
#include "sig/phrase_words.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace pelko::sig {
namespace {

using phrases::LoadPhraseList;
using phrases::ReadPhrase;
using phrases::TagPhraseList;
using test_support::Repeat;

constexpr config::TextMode kPc = config::TextMode::kPc;
constexpr config::TextMode kUnicode = config::TextMode::kUnicode;

std::vector<std::string> Texts(const TagPhraseList& list) {
  std::vector<std::string> out;
  for (uint16_t n = 1; n <= list.PhraseCount(); ++n) out.push_back(ReadPhrase(list, n).str());
  return out;
}

struct FileCase {
  std::string name;
  config::TextMode mode;
  std::string bytes;
  std::vector<std::string> phrases;  // the bytes stored
  std::vector<std::string> glyphs;   // what the placement reads of them, as UTF-8
};

TEST(LoadPhraseListTest, FileFormats) {
  const std::string long_line = std::string(255, 'a') + std::string(45, 'b');
  const std::vector<FileCase> cases = {
      {"cr lf", kPc, "one\r\ntwo\r\n", {"one", "two"}, {"one", "two"}},
      {"cr only", kPc, "one\rtwo\r", {"one", "two"}, {"one", "two"}},
      {"last line without cr", kPc, "one\r\ntwo", {"one", "two"}, {"one", "two"}},
      {"comments",
       kPc,
       "; c1\r\n   ;indented comment\r\nreal; not a comment\r\n;last",
       {"real; not a comment"},
       {"real; not a comment"}},
      {"leading tab and blanks skipped", kPc, "\t  x y \r\n", {"x y "}, {"x y "}},
      {"empty lines", kPc, "\r\n\r\n  \r\na\r\n\r\n", {"a"}, {"a"}},
      {"300 characters",
       kPc,
       long_line + "\r\nnext\r\n",
       {std::string(255, 'a'), "next"},
       {std::string(255, 'a'), "next"}},
      {"line feeds only", kPc, "one\ntwo\nthree\n", {"one\ntwo\nthree\n"}, {"one◙two◙three◙"}},
      {"byte 26 in the middle", kPc, "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}, {"one", "tw"}},
      {"byte 26 at a line start", kPc, "one\r\n\x1Atwo\r\n", {"one"}, {"one"}},
      {"control characters inside", kPc, "a\x01\tb\r\n", {"a\x01\tb"}, {"a☺○b"}},
      {"cp437 bytes", kPc, "caf\x82 \xEF\xBB\xBF\r\n", {"caf\x82 \xEF\xBB\xBF"}, {"café ∩╗┐"}},
      {"empty", kPc, "", {}, {}},
      {"only comments and blanks", kPc, " \r\n;x\r\n\t\r\n", {}, {}},
      {"lf", kUnicode, "one\ntwo\n", {"one", "two"}, {"one", "two"}},
      {"cr lf", kUnicode, "one\r\ntwo\r\n", {"one", "two"}, {"one", "two"}},
      {"lone cr", kUnicode, "one\rtwo\r", {"one", "two"}, {"one", "two"}},
      {"last line without end", kUnicode, "one\ntwo", {"one", "two"}, {"one", "two"}},
      {"byte-order mark", kUnicode, "\xEF\xBB\xBFone\n", {"one"}, {"one"}},
      {"byte-order mark before a comment", kUnicode, "\xEF\xBB\xBF;c\ntwo", {"two"}, {"two"}},
      {"comments and blank lines",
       kUnicode,
       " \n;x\n\t\n  ;y\r\n\r\nreal; not a comment\n",
       {"real; not a comment"},
       {"real; not a comment"}},
      {"leading tab and blanks skipped", kUnicode, "\t  x y \n", {"x y "}, {"x y "}},
      {"utf-8", kUnicode, "Zażółć — 東京 😀\n", {"Zażółć — 東京 😀"}, {"Zażółć — 東京 😀"}},
      {"invalid bytes kept, read as cp437",
       kUnicode,
       "caf\xE9 \x82\xC3\n",
       {"caf\xE9 \x82\xC3"},
       {"cafΘ é├"}},
      {"a tab is one blank", kUnicode, "a\tb\n", {"a\tb"}, {"a b"}},
      {"nul and byte 26 are characters dropped",
       kUnicode,
       std::string("a\0b\x1A"
                   "c\n;after\n",
                   13),
       {std::string("a\0b\x1A"
                    "c",
                    5)},
       {"abc"}},
      {"decomposed text kept, placed composed",
       kUnicode,
       "e\xCC\x81t\xC3\xA9\n",
       {"e\xCC\x81t\xC3\xA9"},
       {"été"}},
      {"300 characters",
       kUnicode,
       long_line + "\nnext\n",
       {std::string(255, 'a'), "next"},
       {std::string(255, 'a'), "next"}},
      {"255 non-ASCII characters load whole",
       kUnicode,
       Repeat("ł", 255) + "\n",
       {Repeat("ł", 255)},
       {Repeat("ł", 255)}},
      {"300 non-ASCII characters keep 255",
       kUnicode,
       Repeat("ł", 300) + "\n",
       {Repeat("ł", 255)},
       {Repeat("ł", 255)}},
      {"255 wide four-byte characters load whole, and the placement takes them all",
       kUnicode,
       Repeat("😀", 255),
       {Repeat("😀", 255)},
       {Repeat("😀", 255)}},
      {"invalid bytes count one character each",
       kUnicode,
       Repeat("\xFF", 300) + "\n",
       {Repeat("\xFF", 255)},
       {Repeat("\u00A0", 255)}},
      {"empty", kUnicode, "", {}, {}},
      {"only a mark", kUnicode, "\xEF\xBB\xBF", {}, {}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    pelko::test_support::TempDir dir;
    TagPhraseList list;
    EXPECT_EQ(LoadPhraseList(list, dir.Write("TAGS.TXT", c.bytes), c.mode).kind(),
              Status::Kind::kOk);
    EXPECT_EQ(Texts(list), c.phrases);
    std::vector<std::string> glyphs;
    for (uint16_t n = 1; n <= list.PhraseCount(); ++n) {
      glyphs.push_back(ToUtf8(DecodePhrase(ReadPhrase(list, n), c.mode).view()));
    }
    EXPECT_EQ(glyphs, c.glyphs);
  }
}

}  // namespace
}  // namespace pelko::sig
