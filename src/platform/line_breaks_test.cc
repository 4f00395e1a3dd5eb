#include "platform/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelko::platform {
namespace {

// The pieces of text between the breaks the rules allow.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::size_t> breaks;
  EXPECT_TRUE(FindLineBreaks(text, breaks)) << "the line-breaking rules could not be had";
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t at : breaks) {
    EXPECT_GT(at, from);
    pieces.push_back(text.substr(from, at - from));
    from = at;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

TEST(FindLineBreaksTest, BreaksWhereTheUnicodeRulesAllow) {
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"abcdefghij", {"abcdefghij"}},
      {"日本語", {"日", "本", "語"}},
      // No line starts with a full stop or a small kana, none ends with an
      // opening bracket.
      {"です。「本」", {"で", "す。", "「本」"}},
      {"abc日本", {"abc", "日", "本"}},
      {"well-known", {"well-", "known"}},
      {"https://example.org/a/b", {"https://", "example.org/", "a/", "b"}},
      // Thai words, found by ICU's dictionary.
      {"ภาษาไทย", {"ภาษา", "ไทย"}},
      // Never inside a cluster: a flag, a family joined by U+200D, a mark.
      {"🇫🇮🇫🇮", {"🇫🇮", "🇫🇮"}},
      {"👨\u200D👩\u200D👧", {"👨\u200D👩\u200D👧"}},
      {"e\u0301e\u0301", {"e\u0301e\u0301"}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}

TEST(FindLineBreaksTest, BadUtf8GivesBreaksWithinTheText) {
  const std::string text = "日\xff\xfe本\xe6";
  std::vector<std::size_t> breaks = {99};
  FindLineBreaks(text, breaks);
  for (std::size_t at : breaks) {
    EXPECT_GT(at, 0u);
    EXPECT_LT(at, text.size());
  }
}

}  // namespace
}  // namespace pelko::platform
