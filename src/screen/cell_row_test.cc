#include "screen/cell_row.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/glyph_text.h"

namespace pelko::screen {
namespace {

// A row of six cells from text, a wide glyph followed by its continuation.
std::array<Cell, 6> Row(std::string_view utf8) {
  std::array<Cell, 6> row;
  std::size_t at = 0;
  for (const Glyph& g : SplitGlyphs(utf8)) at += static_cast<std::size_t>(WriteCell(row, at, g, 7));
  return row;
}

// The row's text, trailing blanks left out.
std::string Text(const std::array<Cell, 6>& row) {
  std::string out;
  for (const Cell& cell : row) cell.glyph.AppendTo(out);
  return out.erase(out.find_last_not_of(' ') + 1);
}

Glyph One(std::string_view utf8) {
  return SplitGlyphs(utf8).at(0);
}

TEST(CellRowTest, WritesKeepWideGlyphsWhole) {
  struct Case {
    std::string row;
    std::size_t column;
    Glyph glyph;
    int taken;
    std::string want;
  } cases[] = {
      {"ab日c", 2, One("x"), 1, "abx c"},               // first half: the second blanks
      {"ab日c", 3, One("x"), 1, "ab xc"},               // second half: the first blanks
      {"a日本", 2, One("語"), 2, "a 語"},               // across two wide glyphs
      {"abcde", 5, One("日"), 1, "abcde"},              // no room for the second half
      {"ab日c", 3, Glyph::Continuation(), 1, "ab日c"},  // onto a continuation: kept
      {"abcde", 1, Glyph::Continuation(), 1, "a cde"},  // anywhere else: a blank
      {"abcde", 6, One("x"), 0, "abcde"},               // past the row
  };
  for (const Case& c : cases) {
    std::array<Cell, 6> row = Row(c.row);
    EXPECT_EQ(WriteCell(row, c.column, c.glyph, 0x1F), c.taken) << c.row << " @" << c.column;
    EXPECT_EQ(Text(row), c.want) << c.row << " @" << c.column;
  }
}

TEST(CellRowTest, AContinuationWrittenBackChangesOnlyItsAttribute) {
  std::array<Cell, 6> row = Row("a日bcd");
  WriteCell(row, 2, Glyph::Continuation(), 0x08);
  EXPECT_EQ(row[2], Cell(Glyph::Continuation(), 0x08));
  EXPECT_EQ(row[1], Cell(One("日"), 7));
}

TEST(CellRowTest, ASegmentCutOutOfItsRowLosesItsCutHalves) {
  std::array<Cell, 6> row = Row("日本語");
  BlankCutEnds(row, 1, 4);  // from 日's second half to 語's first
  EXPECT_EQ(Text(row), "日 本");
  row = Row("日本語");
  ReleaseOutside(row, 1, 4);
  EXPECT_EQ(Text(row), " 本語");  // outside halves gone; the caller replaces 1-4
}

}  // namespace
}  // namespace pelko::screen
