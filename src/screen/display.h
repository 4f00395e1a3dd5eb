// The display and keyboard services the screen library is written over: a
// text display of several 80 x 25 pages of PC character cells (character byte
// and attribute byte), one of them shown, a cursor per page and one cursor
// shape, and a blocking key read giving PC key codes.
//
// Two implementations exist: the headless one for tests and the terminal one
// (platform/). Both keep the pages in memory (VideoModel); they differ in
// where keys come from and in whether the shown page is rendered somewhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pelko::screen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kPageCells = kColumns * kRows;  // 2000
inline constexpr int kImageBytes = 2 * kPageCells;   // 4000
inline constexpr int kPages = 8;

// The cells of one page in cell-index order (row * 80 + column), each cell its
// character byte followed by its attribute byte.
using ScreenImage = std::array<uint8_t, kImageBytes>;

inline constexpr uint16_t HiddenCursor = 0x2000;
inline constexpr uint16_t NormalCursor = 0x0D0E;

struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Display {
 public:
  virtual ~Display() = default;

  // Writes the character with the attribute count times into consecutive cells
  // from the page's cursor; cells past the page's last one are dropped. The
  // cursor does not move.
  virtual void WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute,
                             uint16_t count) = 0;
  // The cell at the page's cursor.
  virtual Cell ReadCharAttr(uint8_t page) = 0;
  virtual void MoveCursor(uint8_t page, uint8_t column, uint8_t row) = 0;
  virtual void ReadCursor(uint8_t page, uint8_t& column, uint8_t& row) = 0;
  virtual uint16_t ReadCursorShape() = 0;
  virtual void SetCursorShape(uint16_t shape) = 0;
  // Scroll a rectangle of the shown page by lines rows; blanks in the
  // attribute come in. 0 lines, or at least the rectangle's height, blanks it.
  virtual void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                        uint8_t bottom) = 0;
  virtual void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top,
                          uint8_t right, uint8_t bottom) = 0;
  virtual void ShowPage(uint8_t page) = 0;
  virtual uint8_t ShownPage() = 0;
  // The cells of page 0 in place, for the direct path (ScreenImage layout).
  virtual std::span<uint8_t, kImageBytes> DirectCells() = 0;
  // Waits for a key: scan code in the high byte, character code in the low.
  virtual uint16_t WaitKey() = 0;
};

}  // namespace pelko::screen
