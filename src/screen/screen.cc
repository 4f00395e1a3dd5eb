/*
 * Draws characters, strings, lines, boxes and shadows on a display page, and moves areas between a
 * page and a saved image. Single cells and columns go through WriteCellAt, which drops indexes off
 * the page and then follows DirectVideo; strings and row fills choose the path themselves, so the
 * display can take a run in one call. The switch is read afresh on each call, and an image must be
 * restored under the setting it was saved with, because the direct path copies the whole page and
 * the other only the rectangle. Shadows, scrolling, cursor and keys go to the display's services
 * under either setting.
 */
#include "screen/screen.h"

#include <algorithm>

#include "screen/cell_row.h"

namespace pelko::screen {

namespace {

// CP437 codes of the single-line box characters.
constexpr uint8_t kHorizontal = 196;
constexpr uint8_t kVertical = 179;
constexpr uint8_t kTopLeft = 218;
constexpr uint8_t kTopRight = 191;
constexpr uint8_t kBottomLeft = 192;
constexpr uint8_t kBottomRight = 217;
constexpr uint8_t kLeftTee = 195;
constexpr uint8_t kRightTee = 180;

// A cell packs the attribute in the high byte and the character in the low one: 0x4E78 is 'x'
// (0x78) in attribute 0x4E.
const Glyph& GlyphOf(uint16_t cell) {
  return Cp437ShownGlyph(static_cast<uint8_t>(cell & 0xFF));
}
constexpr uint8_t AttributeOf(uint16_t cell) {
  return static_cast<uint8_t>(cell >> 8);
}
constexpr uint16_t CellValue(uint8_t attribute, uint8_t character) {
  return static_cast<uint16_t>(attribute << 8 | character);
}
// Worked out in int, so a column past 79 carries into the next row: column 82 of row 4 is 4 * 80 +
// 82 = 402, which is row 5, column 2.
constexpr int IndexOf(int column, int row) {
  return row * kColumns + column;
}
constexpr uint8_t ColumnOf(int index) {
  return static_cast<uint8_t>(index % kColumns);
}
constexpr uint8_t RowOf(int index) {
  return static_cast<uint8_t>(index / kColumns);
}

}  // namespace

int Screen::WriteCellAt(uint8_t page, int index, const Glyph& glyph, uint8_t attribute) {
  // This test must come before either path: an index past the page would put the subspan outside
  // the cell array, and RowOf would cut a large row to 8 bits.
  if (index < 0 || index >= kPageCells) return 0;
  if (DirectVideo) {
    // Only the one row is handed over, so a wide glyph at column 79 has no next cell to spill
    // into. Index 279 gives the row starting at 240 and column 39 in it.
    std::span<Cell> row = display_.DirectCells().subspan(
        static_cast<std::size_t>(index - index % kColumns), kColumns);
    return WriteCellFast(row, static_cast<std::size_t>(index % kColumns), glyph, attribute);
  }
  display_.MoveCursor(page, ColumnOf(index), RowOf(index));
  display_.WriteCharAttr(page, glyph, attribute, 1);
  return CellsTaken(glyph, index);
}

void Screen::PutCell(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row,
                     uint8_t character) {
  WriteCellAt(page, IndexOf(column, row), Cp437ShownGlyph(character), attribute);
}

void Screen::PutCell(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row,
                     const Glyph& glyph) {
  WriteCellAt(page, IndexOf(column, row), glyph, attribute);
}

void Screen::PutString(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row,
                       std::string_view text) {
  // By cell index in both paths, so a long text runs on into the next row
  // instead of wrapping the 8-bit column back onto its own row.
  int index = IndexOf(column, row);
  if (!DirectVideo) {
    display_.WriteCp437Run(page, index, text, attribute);
    return;
  }
  for (char c : text) {
    // The index moves on by one per byte, dropped or not; WriteCellAt discards the tail of a text
    // that runs off the page.
    WriteCellAt(page, index++, Cp437ShownGlyph(static_cast<uint8_t>(c)), attribute);
  }
}

void Screen::PutGlyphs(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row,
                       std::span<const Glyph> glyphs) {
  int index = IndexOf(column, row);
  if (!DirectVideo) {
    display_.WriteGlyphRun(page, index, glyphs, attribute);
    return;
  }
  // The lambda hands back the number of cells each glyph took, since a wide glyph uses up two
  // positions of the run.
  ForEachRunCell(index, glyphs,
                 [&](int at, const Glyph& g) { return WriteCellAt(page, at, g, attribute); });
}

void Screen::FillRowSpan(uint8_t page, uint16_t cell, int from, int to, int row) {
  if (to < from) return;
  int first = IndexOf(from, row);
  // Without this, the 8-bit row could wrap back onto the page: a divider with left 255 on row 253
  // starts at index 20496, row 256, which RowOf would turn into row 0.
  if (first >= kPageCells) return;
  if (DirectVideo) {
    // Columns 70 to 255 of row 24 are indexes 1990 to 2175; the fill stops at the page's last
    // cell, 1999.
    int last = std::min(IndexOf(to, row), kPageCells - 1);
    for (int index = first; index <= last; ++index) {
      WriteCellAt(page, index, GlyphOf(cell), AttributeOf(cell));
    }
  } else {
    // One repeated write; the display drops what runs past the page.
    display_.MoveCursor(page, ColumnOf(first), RowOf(first));
    display_.WriteCharAttr(page, GlyphOf(cell), AttributeOf(cell),
                           static_cast<uint16_t>(to - from + 1));
  }
}

void Screen::FillRow(uint8_t page, uint16_t cell, uint8_t from, uint8_t to, uint8_t row) {
  FillRowSpan(page, cell, from, to, row);
}

void Screen::FillColumn(uint8_t page, uint16_t cell, uint8_t column, uint8_t from, uint8_t to) {
  // The counter is an int because an 8-bit one could never exceed a to of 255, and the loop would
  // not end.
  for (int row = from; row <= to; ++row) {
    WriteCellAt(page, IndexOf(column, row), GlyphOf(cell), AttributeOf(cell));
  }
}

void Screen::DrawBox(uint8_t page, Rect box, uint8_t attribute) {
  const auto [left, top, right, bottom] = box;
  // Clears the shown page's rectangle, as the scroll service does; the
  // callers always draw on the shown page.
  ScrollUp(0, attribute, box);
  // The lines run through the corner cells, so the corners have to be put last to replace them.
  FillRow(page, CellValue(attribute, kHorizontal), left, right, top);
  FillRow(page, CellValue(attribute, kHorizontal), left, right, bottom);
  FillColumn(page, CellValue(attribute, kVertical), left, top, bottom);
  FillColumn(page, CellValue(attribute, kVertical), right, top, bottom);
  PutCell(page, attribute, left, top, kTopLeft);
  PutCell(page, attribute, right, top, kTopRight);
  PutCell(page, attribute, left, bottom, kBottomLeft);
  PutCell(page, attribute, right, bottom, kBottomRight);
}

void Screen::DrawDivider(uint8_t page, uint8_t attribute, uint8_t left, uint8_t right,
                         uint8_t row) {
  // The ends are computed as int and may leave the 8-bit range: right 0 gives -1, an empty span,
  // where a byte would wrap to 255. A divider two columns wide has an empty span too and shows
  // only its tees.
  FillRowSpan(page, CellValue(attribute, kHorizontal), left + 1, right - 1, row);
  PutCell(page, attribute, left, row, kLeftTee);
  PutCell(page, attribute, right, row, kRightTee);
}

void Screen::DrawShadow(uint8_t page, Rect box) {
  const auto [left, top, right, bottom] = box;
  // Always per cell: the glyph under the shadow is read back and kept (a
  // continuation written back onto itself stays one).
  auto grey = [&](int column, int row) {
    // Box edges at 255 give 256 here, which the casts below would turn into column or row 0.
    if (column > 255 || row > 255) return;  // past any page
    display_.MoveCursor(page, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    Cell cell = display_.ReadCharAttr(page);
    display_.WriteCharAttr(page, cell.glyph, kShadowAttribute, 1);
  };
  // The shadow starts one cell in from the box's left and top. The row below stops at right, and
  // the column then takes the shared corner, so no cell is done twice.
  for (int column = left + 1; column <= right; ++column) grey(column, bottom + 1);
  for (int row = bottom + 1; row >= top + 1; --row) grey(right + 1, row);
}

void Screen::ScrollUp(uint8_t lines, uint8_t attribute, Rect area) {
  display_.ScrollUp(lines, attribute, area.left, area.top, area.right, area.bottom);
}

void Screen::ScrollDown(uint8_t lines, uint8_t attribute, Rect area) {
  display_.ScrollDown(lines, attribute, area.left, area.top, area.right, area.bottom);
}

void Screen::ShowPage(uint8_t page) {
  display_.ShowPage(page);
}

void Screen::GetCursor(uint8_t page, uint8_t& column, uint8_t& row) {
  display_.ReadCursor(page, column, row);
}

// The page is ignored: one cursor shape serves all pages.
uint16_t Screen::GetCursorShape(uint8_t /*page*/) {
  return display_.ReadCursorShape();
}

void Screen::SetCursor(uint8_t page, uint8_t column, uint8_t row) {
  display_.MoveCursor(page, column, row);
}

void Screen::SetCursorShape(uint16_t shape) {
  display_.SetCursorShape(shape);
}

void Screen::SaveRect(uint8_t page, Rect area, ScreenImage& image) {
  const auto [left, top, right, bottom] = area;
  if (DirectVideo) {
    // The area and page play no part here: all of page 0 is copied, so the image also holds cells
    // outside the rectangle.
    std::span<Cell, kPageCells> cells = display_.DirectCells();
    std::copy(cells.begin(), cells.end(), image.begin());
    return;
  }
  // Signed counters let the loops end when left or top is 0.
  for (int column = right; column >= left; --column) {
    for (int row = bottom; row >= top; --row) {
      int index = IndexOf(column, row);
      if (index >= kPageCells) continue;  // no such cell, and no such place in the image
      display_.MoveCursor(page, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
      // Cells are kept at their page index, not packed, so a smaller rectangle can later be
      // restored from a larger save. Places outside the area keep what the image held before.
      image[index] = display_.ReadCharAttr(page);
    }
  }
}

void Screen::RestoreRect(uint8_t page, Rect area, const ScreenImage& image) {
  const auto [left, top, right, bottom] = area;
  if (DirectVideo) {
    std::span<Cell, kPageCells> cells = display_.DirectCells();
    // Puts back the whole page, so changes made outside the area since the save are undone as
    // well.
    std::copy(image.begin(), image.end(), cells.begin());
    return;
  }
  for (int column = right; column >= left; --column) {
    for (int row = bottom; row >= top; --row) {
      int index = IndexOf(column, row);
      if (index >= kPageCells) continue;
      display_.MoveCursor(page, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
      // A wide glyph cut by the rectangle's side comes back as a blank, so
      // nothing outside the rectangle is written but the other half of a
      // glyph the side cuts.
      const Cell& cell = image[index];
      // Wide at the right side means the second half lies outside; a continuation at the left side
      // means the first half does. The blank still takes the saved attribute.
      const bool cut = (cell.glyph.IsWide() && column == right) ||
                       (cell.glyph.IsContinuation() && column == left);
      display_.WriteCharAttr(page, cut ? Glyph::Blank() : cell.glyph, cell.attribute, 1);
    }
  }
}

void Screen::SaveScreen(uint8_t page, ScreenImage& image) {
  // Rect includes its corners, hence the last column and row rather than the counts.
  SaveRect(page, Rect{0, 0, kColumns - 1, kRows - 1}, image);
}

void Screen::RestoreScreen(uint8_t page, const ScreenImage& image) {
  RestoreRect(page, Rect{0, 0, kColumns - 1, kRows - 1}, image);
}

uint16_t Screen::ReadKeyCode() {
  return display_.WaitKey();
}

KeyPress Screen::ReadKey() {
  return display_.WaitKeyPress();
}

}  // namespace pelko::screen
