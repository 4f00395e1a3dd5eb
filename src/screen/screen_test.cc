/*
 * Checks the drawing library cell by cell against an in-memory display. Each parameterised test
 * builds a fresh display and Screen and runs twice, once per cell path, so one set of expectations
 * holds for both and a test branches on the parameter where the paths differ. Most tests lay down
 * a pattern or a text, copy the display as a snapshot, draw through Screen, then compare glyphs,
 * attributes or the cursor read straight from the display. Unparameterised tests pin what belongs
 * to one path: the per-cell path's order of visits and cut glyphs, and the direct path's untouched
 * cursor.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/glyph_text.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/screen_assert.h"
#include "support/strings.h"

namespace pelko::screen {
namespace {

using pelko::test_support::ExpectAttributes;
using pelko::test_support::ExpectCells;
using pelko::test_support::ExpectRowText;
using test_support::Repeat;

// Where the page's cursor stands: the per-cell path leaves it on the last
// cell it visited, the direct path where it was.
std::pair<int, int> CursorOf(VideoModel& model, uint8_t page = 0) {
  uint8_t column = 0, row = 0;
  model.ReadCursor(page, column, row);
  return {column, row};
}

// Becomes the suffix of each test's name, so a failure tells which path broke; the test framework
// accepts only letters, digits and underscores here.
std::string PathName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "DirectVideo" : "PerCell";
}

// Every test runs over both cell paths on page 0, the page the direct path serves.
class ScreenTest : public ::testing::TestWithParam<bool> {
 protected:
  // The switch is set before the test body draws anything, so no test mixes the two paths.
  ScreenTest() { screen.DirectVideo = GetParam(); }

  // A page full of distinct characters, so that a stray or missing write shows.
  void FillPattern(uint8_t page = 0) {
    // Characters run from '!' to 'z', 90 in a cycle, so the 80 of a row all differ, and each row
    // starts 7 further on, so a cell copied from a neighbouring row shows too. The attribute is
    // the row number: later checks for attribute 3 in row 3 or 23 in row 23 mean an untouched
    // cell.
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        // The write goes to the cursor's cell and leaves the cursor there, so every cell needs its
        // own move first.
        display.MoveCursor(page, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
        display.WriteCharAttr(page, static_cast<uint8_t>('!' + (row * 7 + column) % 90),
                              static_cast<uint8_t>(row), 1);
      }
    }
    display.MoveCursor(page, 0, 0);
  }

  // Must stay declared before screen, which is initialised with a reference to it.
  HeadlessDisplay display;
  Screen screen{display};
};

INSTANTIATE_TEST_SUITE_P(BothPaths, ScreenTest, ::testing::Bool(), PathName);

TEST_P(ScreenTest, DrawBoxFramesAndClearsTheRectangle) {
  FillPattern();
  screen.DrawBox(0, screen::Rect{0, 0, 79, 22}, 0x1F);
  ExpectRowText(display, 0, 0, "┌" + Repeat("─", 78) + "┐");
  ExpectRowText(display, 0, 22, "└");
  ExpectCells(display, 0, 1, 22, "────");
  ExpectCells(display, 0, 79, 22, "┘");
  for (int row = 1; row <= 21; ++row) {
    ExpectCells(display, 0, 0, row, "│");
    ExpectCells(display, 0, 1, row, std::string(78, ' '));
    ExpectCells(display, 0, 79, row, "│");
  }
  for (int row = 0; row <= 22; ++row) ExpectAttributes(display, 0, 0, 79, row, 0x1F);
  ExpectAttributes(display, 0, 0, 79, 23, 23);  // the pattern below is untouched
}

TEST_P(ScreenTest, DrawDividerJoinsTheSideLines) {
  screen.DrawBox(0, screen::Rect{0, 0, 79, 22}, 0x1F);
  screen.DrawDivider(0, 0x1E, 0, 79, 2);
  ExpectRowText(display, 0, 2, "├" + Repeat("─", 78) + "┤");
  ExpectAttributes(display, 0, 0, 79, 2, 0x1E);
}

TEST_P(ScreenTest, DrawShadowGreysAndKeepsTheCharacters) {
  FillPattern();
  // Copying the display copies its pages, which makes the copy a snapshot that later drawing
  // doesn't reach.
  const HeadlessDisplay before = display;
  screen.DrawShadow(0, screen::Rect{1, 8, 78, 10});
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // For the box 1,8 to 78,10 the shadow is row 11 from column 2 to 78, one right of the box's
      // left side, and column 79 from row 9, one below its top, down to 11. The corner cell 79,11
      // belongs to the column part.
      bool shadowed =
          (row == 11 && column >= 2 && column <= 78) || (column == 79 && row >= 9 && row <= 11);
      Cell cell = display.CellAt(0, column, row);
      Cell old = before.CellAt(0, column, row);
      EXPECT_EQ(cell.glyph, old.glyph) << column << "," << row;
      EXPECT_EQ(cell.attribute, shadowed ? kShadowAttribute : old.attribute)
          << column << "," << row;
    }
  }
}

TEST_P(ScreenTest, DrawShadowAlwaysGoesThroughTheCellServices) {
  // Row 10 columns 2-3, then column 4 rows 10 down to 9, each cell moved to,
  // read and written: the cursor is left on the last, on either path.
  screen.DrawShadow(0, screen::Rect{1, 8, 3, 9});
  EXPECT_EQ(CursorOf(display), std::pair(4, 9));
  ExpectAttributes(display, 0, 2, 4, 10, kShadowAttribute);
}

TEST_P(ScreenTest, FillRowBounds) {
  FillPattern();
  const HeadlessDisplay before = display;
  screen.FillRow(0, 0x4E00 | 'x', 9, 8, 3);  // to < from: nothing
  EXPECT_EQ(display.Page(0), before.Page(0));
  screen.FillRow(0, 0x4E00 | 'x', 9, 9, 3);
  // Looks at columns 8 to 10 together, so a fill one cell too long on either side fails. By the
  // pattern, column 8 holds '!' + 29 = '>' and column 10 holds '!' + 31 = '@', giving ">x@".
  ExpectCells(display, 0, 8, 3,
              std::string(1, before.CellAt(0, 8, 3).Character()) + "x" +
                  std::string(1, before.CellAt(0, 10, 3).Character()));
  ExpectAttributes(display, 0, 9, 9, 3, 0x4E);
  ExpectAttributes(display, 0, 10, 10, 3, 3);
}

TEST_P(ScreenTest, FillColumnWritesEachRow) {
  screen.FillColumn(0, 0x2000 | '#', 5, 3, 6);
  for (int row = 0; row < kRows; ++row) {
    // Rows outside 3 to 6 must still equal a default cell, which is what a new display holds; this
    // test lays no pattern first.
    Cell want = (row >= 3 && row <= 6) ? Cell{'#', 0x20} : Cell{};
    EXPECT_EQ(display.CellAt(0, 5, row), want) << "row " << row;
  }
}

TEST_P(ScreenTest, PutString) {
  FillPattern();
  const HeadlessDisplay before = display;
  screen.PutString(0, 0x70, 10, 4, "");
  EXPECT_EQ(display.Page(0), before.Page(0));
  screen.PutString(0, 0x70, 10, 4, "abc");
  ExpectCells(display, 0, 10, 4, "abc");
  ExpectAttributes(display, 0, 10, 12, 4, 0x70);
  EXPECT_EQ(display.CellAt(0, 9, 4), before.CellAt(0, 9, 4));
  EXPECT_EQ(display.CellAt(0, 13, 4), before.CellAt(0, 13, 4));
}

TEST_P(ScreenTest, PutStringRunsOnIntoTheNextRowByCellIndex) {
  // The start is cell 4 * 80 + 78 = 398, so 'a' and 'b' take 398 and 399, and 'c' takes 400, which
  // is row 5, column 0.
  screen.PutString(0, 0x70, 78, 4, "abcd");
  ExpectCells(display, 0, 78, 4, "ab");
  ExpectRowText(display, 0, 5, "cd ");
  ExpectAttributes(display, 0, 0, 1, 5, 0x70);
}

TEST_P(ScreenTest, PutStringOfAFullShortStringCrossesRows) {
  // 255 characters from column 70: the cell index, not an 8-bit column, places them.
  ShortString<255> text;
  for (int i = 0; i < 255; ++i) text.Append(static_cast<uint8_t>('A' + i % 26));
  screen.PutString(0, 0x07, 70, 2, text);
  ExpectCells(display, 0, 70, 2, "ABCDEFGHIJ");
  ExpectRowText(display, 0, 3, "KLMNOPQRSTUVWXYZABCD");
  // Character 254 sits at index 2 * 80 + 70 + 254 = 484: row 6, column 4.
  ExpectCells(display, 0, 4, 6, std::string(1, static_cast<char>('A' + 254 % 26)) + " ");
  // The columns before the start stay blank: a column count wrapped at 8 bits would bring later
  // characters back into this row.
  ExpectRowText(display, 0, 2, std::string(70, ' '));
}

TEST_P(ScreenTest, ScrollUpByTheRectangleHeightBlanksIt) {
  FillPattern();
  // The reference copy is cleared by calling the display itself with 0 lines; scrolling a two-row
  // rectangle by 2 must give the same page, attributes included.
  HeadlessDisplay zero_lines = display;
  zero_lines.ScrollUp(0, 0x30, 0, 23, 79, 24);
  screen.ScrollUp(2, 0x30, screen::Rect{0, 23, 79, 24});
  EXPECT_EQ(display.Page(0), zero_lines.Page(0));
  ExpectRowText(display, 0, 23, std::string(80, ' '));
  ExpectAttributes(display, 0, 0, 79, 24, 0x30);
}

TEST_P(ScreenTest, ScrollMovesRowsOfTheRectangle) {
  screen.PutString(0, 0x07, 0, 0, "row0");
  screen.PutString(0, 0x07, 0, 1, "row1");
  screen.PutString(0, 0x07, 0, 2, "row2");
  screen.ScrollUp(1, 0x17, screen::Rect{0, 0, 3, 2});
  ExpectRowText(display, 0, 0, "row1");
  ExpectRowText(display, 0, 1, "row2");
  ExpectRowText(display, 0, 2, "    ");
  ExpectAttributes(display, 0, 0, 3, 2, 0x17);
  // Rows 0 to 2 now hold "row1", "row2" and blanks. Two lines down moves row 0 to row 2, pushes
  // the other two out and blanks rows 0 and 1 with the new attribute.
  screen.ScrollDown(2, 0x27, screen::Rect{0, 0, 3, 2});
  ExpectRowText(display, 0, 2, "row1");
  ExpectAttributes(display, 0, 0, 3, 0, 0x27);
}

TEST_P(ScreenTest, SaveAndRestoreRectGiveThePageBack) {
  FillPattern();
  const HeadlessDisplay before = display;
  ScreenImage image{};
  // The saved area is one column and one row larger than the box, because the shadow falls on
  // column 41 and row 13. Saving has to come before any of the drawing, or the restore would put
  // the shadow back.
  screen.SaveRect(0, screen::Rect{10, 5, 41, 13}, image);
  screen.DrawShadow(0, screen::Rect{10, 5, 40, 12});
  screen.DrawBox(0, screen::Rect{10, 5, 40, 12}, 0x1F);
  screen.PutString(0, 0x1F, 12, 7, "inside");
  screen.RestoreRect(0, screen::Rect{10, 5, 41, 13}, image);
  EXPECT_EQ(display.Page(0), before.Page(0));
}

TEST_P(ScreenTest, SaveScreenAndRestoreScreen) {
  FillPattern();
  const HeadlessDisplay before = display;
  ScreenImage image{};
  screen.SaveScreen(0, image);
  EXPECT_EQ(image, before.Page(0));
  screen.DrawBox(0, screen::Rect{0, 0, 79, 24}, 0x4F);
  screen.RestoreScreen(0, image);
  EXPECT_EQ(display.Page(0), before.Page(0));
}

TEST_P(ScreenTest, SaveRectFillsWhatThePathCopies) {
  FillPattern();
  ScreenImage image;
  // The pattern's attributes go no higher than 24, so a cell still equal to the marker was
  // certainly not copied from the page.
  const Cell marker = Cell::FromByte(0xAA, 0xAA);
  image.fill(marker);
  screen.SaveRect(0, screen::Rect{10, 5, 12, 6}, image);
  for (int index = 0; index < kPageCells; ++index) {
    int column = index % kColumns, row = index / kColumns;
    bool inside = column >= 10 && column <= 12 && row >= 5 && row <= 6;
    // The direct path copies the whole page whatever the rectangle, while the per-cell path
    // touches nothing outside it. A caller can't count on the rest of the image keeping its
    // contents.
    if (GetParam() || inside) {
      EXPECT_EQ(image[index], display.Page(0)[index]) << column << "," << row;
    } else {
      EXPECT_EQ(image[index], marker) << column << "," << row;
    }
  }
}

TEST_P(ScreenTest, WritesPastTheLastCellAreDropped) {
  FillPattern();
  // Page 1 gets the pattern as well, so that a write running over the end of page 0 would show
  // there.
  FillPattern(1);
  const HeadlessDisplay before = display;
  // Starts at cell 1998: 'a' and 'b' take the last two cells and the other four are dropped. The
  // calls below begin at cell 2000, at 20655, inside the last row, at 16000, and at 1923 with its
  // next step at 2003.
  screen.PutString(0, 0x70, 78, 24, "abcdef");
  screen.PutCell(0, 0x70, 0, 25, 'z');
  screen.PutCell(0, 0x70, 255, 255, 'z');
  screen.FillRow(0, 0x7000 | 'y', 70, 255, 24);
  screen.FillRow(0, 0x7000 | 'y', 0, 255, 200);
  screen.FillColumn(0, 0x7000 | 'w', 3, 24, 255);
  ScreenImage image{};
  // Columns past 79 run on into the following rows by cell index, so cells here are visited more
  // than once. Saving and restoring must use the same index for each, or the page would change.
  screen.SaveRect(0, screen::Rect{70, 20, 255, 255}, image);
  screen.RestoreRect(0, screen::Rect{70, 20, 255, 255}, image);
  for (int column = 0; column < 78; ++column) {
    if (column == 3 || column >= 70) continue;
    EXPECT_EQ(display.CellAt(0, column, 24), before.CellAt(0, column, 24)) << column;
  }
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_EQ(display.CellAt(0, column, row), before.CellAt(0, column, row))
          << column << "," << row;
    }
  }
  EXPECT_EQ(display.CellAt(0, 3, 24), (Cell{'w', 0x70}));
  // The row fill came after the string, so its 'y' replaced the 'a' and 'b' at columns 78 and 79.
  ExpectCells(display, 0, 70, 24, "yyyyyyyyyy");
  for (int page = 1; page < kPages; ++page) {
    EXPECT_EQ(display.Page(static_cast<uint8_t>(page)), before.Page(static_cast<uint8_t>(page)))
        << "page " << page;
  }
}

TEST_P(ScreenTest, TheCursorIsLeftOnTheLastCellOnlyWithoutDirectVideo) {
  screen.SetCursor(0, 40, 20);
  screen.PutString(0, 0x07, 3, 4, "abc");
  uint8_t column = 0, row = 0;
  screen.GetCursor(0, column, row);
  if (GetParam()) {
    EXPECT_EQ(column, 40);
    EXPECT_EQ(row, 20);
  } else {
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 4);
  }
}

TEST_P(ScreenTest, CursorShapeIsOneForAllPages) {
  screen.SetCursorShape(HiddenCursor);
  EXPECT_EQ(screen.GetCursorShape(0), HiddenCursor);
  EXPECT_EQ(screen.GetCursorShape(1), HiddenCursor);
  screen.SetCursorShape(NormalCursor);
  EXPECT_EQ(screen.GetCursorShape(0), NormalCursor);
}

TEST_P(ScreenTest, ReadKeyCodeGivesScanAndCharacter) {
  // Keys come back in the order pushed. The left arrow has no character, so its character half is
  // 0 and the scan code alone identifies it.
  display.PushKeys({key::kEsc, key::kEnter, key::kLeft});
  EXPECT_EQ(screen.ReadKeyCode(), KeyCode(1, 27));
  EXPECT_EQ(screen.ReadKeyCode(), KeyCode(28, 13));
  EXPECT_EQ(screen.ReadKeyCode(), KeyCode(75, 0));
}

// The per-cell path's own forms: one repeated write per row, and saves that
// visit the rectangle column by column from the right, bottom to top.
TEST(PerCellPathTest, FillRowIsOneRepeatedWrite) {
  HeadlessDisplay display;
  Screen screen(display);
  screen.FillRow(0, 0x1F00 | 'x', 5, 9, 3);
  // One move and a write of five, which leaves the cursor where it was put.
  EXPECT_EQ(CursorOf(display), std::pair(5, 3));
  ExpectCells(display, 0, 4, 3, " xxxxx ");
}

TEST(PerCellPathTest, SaveRectVisitsColumnsFromTheRightBottomToTop) {
  HeadlessDisplay display;
  Screen screen(display);
  ScreenImage image{};
  screen.SaveRect(0, screen::Rect{1, 2, 2, 3}, image);
  // The last cell visited: the rectangle's left column, top row.
  EXPECT_EQ(CursorOf(display), std::pair(1, 2));
}

TEST(PerCellPathTest, DrawsOnTheNamedPage) {
  HeadlessDisplay display;
  Screen screen(display);
  screen.PutString(1, 0x1F, 0, 0, "page one");
  ExpectRowText(display, 1, 0, "page one");
  ExpectRowText(display, 0, 0, "        ");
}

TEST(DirectPathTest, LeavesTheCellServicesAlone) {
  HeadlessDisplay display;
  Screen screen(display);
  screen.DirectVideo = true;
  display.MoveCursor(0, 70, 20);
  ScreenImage image{};
  screen.PutString(0, 0x1F, 0, 0, "abc");
  screen.FillRow(0, 0x1F00 | 'x', 5, 9, 3);
  screen.FillColumn(0, 0x1F00 | 'x', 5, 9, 12);
  screen.SaveRect(0, screen::Rect{0, 0, 10, 10}, image);
  screen.RestoreRect(0, screen::Rect{0, 0, 10, 10}, image);
  // All five operations leave the cursor where the test put it; the row check after this shows
  // that the drawing did reach the page.
  EXPECT_EQ(CursorOf(display), std::pair(70, 20));
  ExpectRowText(display, 0, 0, "abc");
}

// Positions of a row image: each glyph of utf8, a wide one followed by its
// continuation.
std::vector<Glyph> Positions(std::string_view utf8) {
  std::vector<Glyph> out;
  for (const Glyph& g : SplitGlyphs(utf8)) {
    out.push_back(g);
    // The continuation makes the vector's index equal to the column, as a row image requires.
    if (g.IsWide()) out.push_back(Glyph::Continuation());
  }
  return out;
}

Glyph One(std::string_view utf8) {
  // Throws on an empty string, so a mistaken argument fails the test instead of reading past the
  // end.
  return SplitGlyphs(utf8).at(0);
}

std::string Padded(std::string text, int columns) {
  // The width is passed in because the string's size counts UTF-8 bytes, not columns: kMixed fills
  // 14 columns, so 66 blanks follow. More than 80 columns would turn the difference into a huge
  // unsigned count.
  return text + std::string(static_cast<std::size_t>(kColumns - columns), ' ');
}

// Columns: Ł0 ó1 d2 ź3, 日5-6 本7-8 語9-10, 🙂12-13.
constexpr std::string_view kMixed = "Łódź 日本語 🙂";

TEST_P(ScreenTest, GlyphRowsWrittenOverwrittenAndCutAtTheRowEnd) {
  screen.PutGlyphs(0, 0x1F, 0, 3, Positions(kMixed));
  EXPECT_EQ(display.RowText(0, 3), Padded(std::string(kMixed), 14));
  EXPECT_EQ(display.CellAt(0, 6, 3), Cell(Glyph::Continuation(), 0x1F));

  screen.PutCell(0, 0x1F, 6, 3, 'x');        // second half of 日: its first half blanks
  screen.PutCell(0, 0x1F, 8, 3, One("語"));  // over 本's second half and 語's first
  // 'x' stands at 6 with 5 blanked. 語 now takes 8 and 9, which blanks 7, the first half of 本, and
  // 10, the second half of the old 語.
  EXPECT_EQ(display.RowText(0, 3), Padded("Łódź  x 語  🙂", 14));

  screen.PutCell(0, 0x2E, 79, 3, One("日"));  // no room for its second half
  EXPECT_EQ(display.CellAt(0, 79, 3), Cell(Glyph::Blank(), 0x2E));
  // The wide glyph must not spill into the next row, although the cell index runs on there.
  EXPECT_EQ(display.CellAt(0, 0, 4), Cell{});

  // A string's continuation without its wide glyph is a blank.
  const Glyph stray[] = {Glyph::Continuation(), One("本")};
  screen.PutGlyphs(0, 0x1F, 0, 5, stray);
  EXPECT_EQ(display.RowText(0, 5), Padded(" 本", 3));
}

TEST_P(ScreenTest, ScrollingCutsWideGlyphsAtTheSidesToBlanks) {
  screen.PutGlyphs(0, 0x1F, 0, 3, Positions("Łódź  x 語  🙂"));
  screen.PutGlyphs(0, 0x1F, 0, 4, Positions(kMixed));
  // Columns 6-12: row 4 comes up without 日's second half and 🙂's first;
  // what stays outside loses the halves the rectangle took.
  screen.ScrollUp(1, 0x1F, Rect{6, 3, 12, 4});
  // 本 and 語 lie whole inside the rectangle and move intact. Column 6 arrives as a lone second half
  // and column 12 as a lone first half, so both are blank; column 13, outside, held the second
  // half of the overwritten 🙂 and blanks too.
  EXPECT_EQ(display.RowText(0, 3), Padded("Łódź   本語   ", 14));
  // Column 5 kept only the first half of 日 and column 13 only the second half of 🙂, so nothing but
  // the first four glyphs is left.
  EXPECT_EQ(display.RowText(0, 4), Padded("Łódź", 4));
  screen.ScrollDown(1, 0x1F, Rect{6, 3, 12, 4});
  EXPECT_EQ(display.RowText(0, 3), Padded("Łódź", 4));
  EXPECT_EQ(display.RowText(0, 4), Padded("Łódź   本語", 11));
}

TEST_P(ScreenTest, GlyphRowsSavedAndRestored) {
  screen.PutGlyphs(0, 0x1F, 0, 3, Positions(kMixed));
  const HeadlessDisplay before = display;
  ScreenImage image{};
  const Rect rows{0, 0, 79, 4};
  screen.SaveRect(0, rows, image);
  screen.DrawShadow(0, Rect{0, 0, 20, 2});  // greys row 3 and keeps its glyphs
  EXPECT_EQ(display.RowText(0, 3), before.RowText(0, 3));
  ExpectAttributes(display, 0, 1, 20, 3, kShadowAttribute);
  screen.ScrollUp(0, 0x70, rows);
  screen.RestoreRect(0, rows, image);
  EXPECT_EQ(display.Page(0), before.Page(0));
}

TEST(ScreenGlyphTest, ARestoredRectangleCutsWideGlyphsAtItsSides) {
  // Per cell only: the direct path copies the whole page.
  HeadlessDisplay display;
  Screen screen(display);
  screen.PutGlyphs(0, 0x1F, 0, 3, Positions(kMixed));
  ScreenImage image{};
  screen.SaveScreen(0, image);
  // Clears the row first, so that whatever appears later can only have come from the image.
  screen.ScrollUp(0, 0x1F, Rect{0, 3, 79, 3});
  // Columns 8-9: 本's second half and 語's first half.
  screen.RestoreRect(0, Rect{8, 3, 9, 3}, image);
  // Both saved cells are halves whose partners lie outside the rectangle, so each is restored as a
  // blank even though the image holds the glyphs whole.
  EXPECT_EQ(display.RowText(0, 3), Padded("", 0));
  screen.RestoreRect(0, Rect{5, 3, 7, 3}, image);  // 日 whole, 本 cut
  EXPECT_EQ(display.RowText(0, 3), Padded("     日 ", 8));
}

}  // namespace
}  // namespace pelko::screen
