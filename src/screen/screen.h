// The text-screen library: cells and strings with a colour attribute, runs of
// one cell, single-line boxes with dividers and a drop shadow, scrolling,
// cursor control, saving and restoring screen areas, and the key read.
//
// Cells reach the display by one of two paths, chosen by DirectVideo: off,
// each cell goes through the display's per-cell services (the cursor is left
// on the last cell written); on, cells are stored straight into page 0's cell
// array (always page 0's: the direct path is only used with page 0). No
// operation checks its arguments against the screen, but nothing is ever
// written outside a page: cells past a page's last one are dropped. Positions
// count by cell index, so a column past 79 runs on into the next row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/glyph.h"

#include "base/short_string.h"
#include "screen/display.h"
#include "screen/rect.h"

namespace pelko::screen {

inline constexpr uint8_t kShadowAttribute = 0x08;

class Screen {
 public:
  explicit Screen(Display& display) : display_(display) {}

  // The library's two switches, set from the command line before the first drawing.
  bool DirectVideo = false;
  bool MarkCursor = false;

  Display& display() { return display_; }

  void PutCell(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row, uint8_t character);
  void PutCell(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row, const Glyph& glyph);
  // Each byte of text as its CP437 glyph, from the cell on.
  void PutString(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row,
                 std::string_view text);
  // Positions of a row image from the cell on, in order: a wide glyph takes
  // its cell and the next, the continuation that follows it in glyphs is that
  // next cell; a continuation without its wide glyph before it is a blank.
  void PutGlyphs(uint8_t page, uint8_t attribute, uint8_t column, uint8_t row,
                 std::span<const Glyph> glyphs);
  // cell is attribute * 256 + character.
  void FillRow(uint8_t page, uint16_t cell, uint8_t from, uint8_t to, uint8_t row);
  void FillColumn(uint8_t page, uint16_t cell, uint8_t column, uint8_t from, uint8_t to);
  void DrawBox(uint8_t page, Rect box, uint8_t attribute);
  void DrawDivider(uint8_t page, uint8_t attribute, uint8_t left, uint8_t right, uint8_t row);
  // The shadow of a box: the column right of it and the row under it.
  void DrawShadow(uint8_t page, Rect box);
  // On the shown page; 0 lines clears the area.
  void ScrollUp(uint8_t lines, uint8_t attribute, Rect area);
  void ScrollDown(uint8_t lines, uint8_t attribute, Rect area);
  void ShowPage(uint8_t page);
  void GetCursor(uint8_t page, uint8_t& column, uint8_t& row);
  uint16_t GetCursorShape(uint8_t page);
  void SetCursor(uint8_t page, uint8_t column, uint8_t row);
  void SetCursorShape(uint16_t shape);
  void SaveRect(uint8_t page, Rect area, ScreenImage& image);
  void RestoreRect(uint8_t page, Rect area, const ScreenImage& image);
  void SaveScreen(uint8_t page, ScreenImage& image);
  void RestoreScreen(uint8_t page, const ScreenImage& image);
  uint16_t ReadKeyCode();
  // A key or a typed character CP437 lacks (see KeyPress), for the line editor.
  KeyPress ReadKey();

 private:
  // One cell at a cell index of the page by the path in force; an index past
  // the page's last cell is dropped.
  // Returns the cells the glyph took (0 when dropped).
  int WriteCellAt(uint8_t page, int index, const Glyph& glyph, uint8_t attribute);
  // FillRow over columns that may lie past 255 (dividers of boxes at the edge).
  void FillRowSpan(uint8_t page, uint16_t cell, int from, int to, int row);

  Display& display_;
};

}  // namespace pelko::screen
