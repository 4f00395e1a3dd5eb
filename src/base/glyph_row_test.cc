#include "base/glyph_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph.h"
#include "base/glyph_text.h"

namespace pelko {
namespace {

// A row written as text, one character a column; '>' marks a continuation.
std::vector<Glyph> Row(const std::string& text) {
  std::vector<Glyph> row;
  for (const Glyph& g : SplitGlyphs(text)) {
    row.push_back(g.Utf8() == ">" ? Glyph::Continuation() : g);
  }
  return row;
}

std::string Text(const std::vector<Glyph>& row) {
  std::string text;
  for (const Glyph& g : row) text += g.IsContinuation() ? std::string(">") : std::string(g.Utf8());
  return text;
}

TEST(GlyphRowTest, WideGlyphsStayWhole) {
  struct Case {
    const char* before;
    std::size_t column;
    const char* glyph;
    const char* after;
    int taken;
  };
  for (const Case& c : {
           Case{"abcd", 1, "x", "axcd", 1}, Case{"abcd", 1, "日", "a日>d", 2},
           Case{"日>cd", 0, "x", "x cd", 1},     // the first half: the second is blanked
           Case{"日>cd", 1, "x", " xcd", 1},     // the second half: the first is blanked
           Case{"a日>d", 0, "本", "本> d", 2},   // over the first half of another
           Case{"a日>d", 2, "本", "a 本>", 2},   // over the second half of another
           Case{"日>日>", 1, "本", " 本> ", 2},  // across two
           Case{"日>", 0, "語", "語>", 2},
           Case{"abcd", 3, "日", "abc ", 1},  // no room for the second half
           Case{"ab日>", 3, "日", "ab  ", 1}, Case{"abcd", 4, "x", "abcd", 0},  // past the row
       }) {
    std::vector<Glyph> row = Row(c.before);
    EXPECT_EQ(PutGlyph(row, c.column, SplitGlyphs(c.glyph).at(0)), c.taken) << c.before;
    EXPECT_EQ(Text(row), c.after) << c.before << " at " << c.column << " " << c.glyph;
  }
}

TEST(GlyphRowTest, AContinuationByItselfIsABlank) {
  std::vector<Glyph> row = Row("日>c");
  EXPECT_EQ(PutGlyph(row, 1, Glyph::Continuation()), 1);
  EXPECT_EQ(Text(row), "  c");
}

}  // namespace
}  // namespace pelko
