/*
 * Runs the word splitter, the length count and the code removal over short CP437 strings and
 * compares the results. The last two tests are tables, and each row names its word in the failure
 * text, so a new edge case is one more row.
 */
#include "sig/phrase_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sig/sig_test_support.h"

namespace pelko::sig {
namespace {

TEST(NextWordTest, SplitsAtBlanksOnly) {
  // The tab stays inside "one\ttwo" because a PC mode tab is a glyph of its own, not a blank; the
  // outer and doubled blanks yield no empty words.
  const std::string phrase = "  one\ttwo  ~1x \x82 ";
  const PhraseGlyphs glyphs = DecodePhrase(phrase, config::TextMode::kPc);
  std::vector<std::string> words;
  std::size_t position = 1;
  PhraseWord word;
  for (NextWord(glyphs.view(), position, word); !word.empty();
       NextWord(glyphs.view(), position, word)) {
    words.push_back(word.ToCp437String());
  }
  EXPECT_EQ(words, (std::vector<std::string>{"one\ttwo", "~1x", "\x82"}));
  // One byte is one glyph in PC mode, so the byte count also gives the end position.
  EXPECT_EQ(position, phrase.size() + 1);
}

TEST(VisibleLengthTest, CountsWithoutTheBreakCode) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"abc", 3}, {"~abc", 3}, {"~0abc", 3}, {"~1", 0},  {"~2x", 1},
      {"~3x", 2}, {"~", 0},    {"1abc", 4},  {"^^a", 3}, {"", 0},
  };
  for (const auto& [word, length] : cases) {
    EXPECT_EQ(VisibleLength(PhraseWord::FromCp437(word).view()), length) << "\"" << word << "\"";
  }
}

struct CodesCase {
  std::string word;
  bool format;
  bool new_row;
  std::string result;
  int alignment;  // what *new_row_alignment holds after, 9 when untouched
};

TEST(RemoveCodesTest, BreakThenIndentation) {
  const std::vector<CodesCase> cases = {
      {"~1abc", true, true, "abc", 1},    {"~1abc", true, false, "abc", 9},
      {"~1abc", false, true, "abc", 9},   {"~abc", true, true, "abc", 9},
      {"~", true, true, "", 9},           {"~2", true, true, "", 2},
      {"~0^^x", true, true, "  x", 0},    {"^^^abc", true, false, "   abc", 9},
      {"^^^abc", false, false, "abc", 9}, {"a^b", false, false, "a^b", 9},
      {"2008", true, true, "2008", 9},    {"~~x", true, true, "~x", 9},
      {"^^", false, false, "", 9},
  };
  for (const CodesCase& c : cases) {
    SCOPED_TRACE("\"" + c.word + "\" format " + std::to_string(c.format) + " new row " +
                 std::to_string(c.new_row));
    PhraseWord word = PhraseWord::FromCp437(c.word);
    // No break digit gives 9, so a 9 afterwards shows that nothing was stored.
    uint8_t alignment = 9;
    RemoveCodes(word, c.format, c.new_row ? &alignment : nullptr);
    EXPECT_EQ(word.ToCp437String(), c.result);
    EXPECT_EQ(alignment, c.alignment);
  }
}

}  // namespace
}  // namespace pelko::sig
