/*
 * Checks the choice of view by terminal size and the spans computed from pairs of page images.
 * Most tests start from two blank images, change single cells of the second through the helpers,
 * and compare the spans with a literal list. That list is ordered by row and then column, so the
 * order of the spans is checked along with their bounds.
 */
#include "terminal/terminal_view.h"

#include <gtest/gtest.h>

#include <string_view>

#include "base/glyph_text.h"

namespace pelko::terminal {
namespace {

screen::ScreenImage Blank() {
  screen::ScreenImage image;
  image.fill(screen::Cell{});
  return image;
}

void Set(screen::ScreenImage& image, int column, int row, uint8_t character, uint8_t attribute) {
  image[row * screen::kColumns + column] = screen::Cell::FromByte(character, attribute);
}

// A wide glyph at column, its continuation in the next cell.
void SetWide(screen::ScreenImage& image, int column, int row, std::string_view utf8,
             uint8_t attribute) {
  // The column must be at most 78: at 79 the continuation would land in the first cell of the next
  // row.
  int index = row * screen::kColumns + column;
  image[index] = screen::Cell{SplitGlyphs(utf8).at(0), attribute};
  image[index + 1] = screen::Cell{Glyph::Continuation(), attribute};
}

TEST(TerminalViewTest, SamePageSendsNothing) {
  EXPECT_TRUE(ChangedSpans(Blank(), Blank(), 25, 80).empty());
}

TEST(TerminalViewTest, ChangedCellsComeAsRunsPerRow) {
  screen::ScreenImage before = Blank(), after = Blank();
  Set(after, 5, 0, 'x', 0x07);    // character changed
  Set(after, 0, 3, ' ', 0x70);    // only the attribute changed
  Set(after, 1, 3, 'a', 0x07);    // joins the run before it
  Set(after, 79, 3, 'z', 0x07);   // last column
  Set(after, 79, 24, 'q', 0x1F);  // last cell of the page
  for (int c = 10; c < 20; ++c) Set(after, c, 12, 0xC4, 0x1E);
  // The two changes in row 3 at columns 0 and 1 merge into one span, while column 79 is a separate
  // one because the cells between are equal.
  std::vector<CellSpan> expected = {{0, 5, 5}, {3, 0, 1}, {3, 79, 79}, {12, 10, 19}, {24, 79, 79}};
  EXPECT_EQ(ChangedSpans(before, after, 25, 80), expected);
}

TEST(TerminalViewTest, OnlyTheShownPartOfASmallTerminalCounts) {
  screen::ScreenImage before = Blank(), after = Blank();
  Set(after, 39, 9, 'a', 0x07);
  Set(after, 40, 9, 'b', 0x07);  // beyond 40 columns
  Set(after, 0, 10, 'c', 0x07);  // beyond 10 rows
  // Column 39 and row 9 are the last ones inside a view of 10 rows by 40 columns, so this pins
  // both limits as exclusive.
  std::vector<CellSpan> expected = {{9, 39, 39}};
  EXPECT_EQ(ChangedSpans(before, after, 10, 40), expected);
  EXPECT_TRUE(ChangedSpans(before, after, 0, 0).empty());
}

TEST(TerminalViewTest, TwentyFourLinesLeaveOutTheTopRowAndSmallerSaySo) {
  // Each view lists first row, rows, columns and notice. 24 lines of 79 columns miss the special
  // case by one column, so the view starts at row 0 and gives up a line to the notice: 23 rows.
  const struct {
    int lines;
    int columns;
    TerminalView view;
  } cases[] = {
      {25, 80, {0, 25, 80, false}},  {60, 200, {0, 25, 80, false}}, {24, 80, {1, 24, 80, false}},
      {24, 132, {1, 24, 80, false}}, {23, 80, {0, 22, 80, true}},   {24, 79, {0, 23, 79, true}},
      {10, 40, {0, 9, 40, true}},    {0, 0, {0, 0, 0, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ViewOfTerminal(c.lines, c.columns), c.view) << c.lines << " x " << c.columns;
  }
}

TEST(TerminalViewTest, AViewFromRowOneCountsItsRowsFromThere) {
  screen::ScreenImage before = Blank(), after = Blank();
  Set(after, 3, 0, 'x', 0x07);  // the row left out
  Set(after, 4, 1, 'y', 0x07);
  Set(after, 5, 24, 'z', 0x07);  // the last row, on the terminal's last line
  // Rows keep their page numbers and are not renumbered from the view's top. Row 24 is included
  // because the range runs from 1 to 1 + 24 - 1.
  std::vector<CellSpan> expected = {{1, 4, 4}, {24, 5, 5}};
  EXPECT_EQ(ChangedSpans(before, after, 24, 80, 1), expected);
  std::vector<CellSpan> whole = WholeView(24, 80, 1);
  ASSERT_EQ(whole.size(), 24u);
  EXPECT_EQ(whole.front(), (CellSpan{1, 0, 79}));
  EXPECT_EQ(whole.back(), (CellSpan{24, 0, 79}));
}

TEST(TerminalViewTest, WideGlyphsAreSentWhole) {
  screen::ScreenImage before = Blank();
  SetWide(before, 10, 2, "日", 0x07);
  SetWide(before, 20, 2, "🙂", 0x07);
  SetWide(before, 30, 2, "本", 0x07);
  screen::ScreenImage after = before;
  SetWide(after, 0, 1, "語", 0x07);                                      // new: both halves
  // The changed cell is still a continuation, so the span steps back from column 11 to 10.
  after[2 * screen::kColumns + 11].attribute = 0x70;                     // second half only
  // Both glyphs are wide, so the continuation at column 21 stays equal and the span is 20 to 20.
  SetWide(after, 20, 2, "日", 0x07);                                     // first half only
  after[2 * screen::kColumns + 30] = screen::Cell::FromByte('a', 0x07);  // cut: both change
  // With the continuation replaced by a blank cell, column 31 differs too, which gives the span 30
  // to 31.
  after[2 * screen::kColumns + 31] = screen::Cell{};
  std::vector<CellSpan> expected = {{1, 0, 1}, {2, 10, 11}, {2, 20, 20}, {2, 30, 31}};
  EXPECT_EQ(ChangedSpans(before, after, 25, 80), expected);
}

TEST(TerminalViewTest, WholeViewCoversEveryShownRow) {
  std::vector<CellSpan> expected = {{0, 0, 79}, {1, 0, 79}};
  EXPECT_EQ(WholeView(2, 80), expected);
  EXPECT_EQ(WholeView(25, 80).size(), 25u);
  // Zero columns must give no spans at all, not three that end at column -1.
  EXPECT_TRUE(WholeView(3, 0).empty());
}

}  // namespace
}  // namespace pelko::terminal
