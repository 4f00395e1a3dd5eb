// The display and keyboard services the screen library is written over: a
// text display of several 80 x 25 pages of cells (a glyph and an attribute
// byte), one of them shown, a cursor per page and one cursor shape, and a
// blocking key read giving PC key codes.
//
// A wide glyph takes its cell and the next one of its row, which holds the
// continuation glyph. Every write keeps wide glyphs whole, as terminals do:
// writing over either half of one blanks the other, and a wide glyph whose
// second half would fall past its row's last column is written as a blank.
//
// Two implementations exist: the headless one for tests and the terminal one
// (platform/). Both keep the pages in memory (VideoModel); they differ in
// where keys come from and in whether the shown page is rendered somewhere.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/glyph.h"

namespace pelko::screen {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kPageCells = kColumns * kRows;  // 2000
inline constexpr int kPages = 8;

inline constexpr uint16_t HiddenCursor = 0x2000;
inline constexpr uint16_t NormalCursor = 0x0D0E;

struct Cell {
  Glyph glyph;
  uint8_t attribute = 0x07;

  constexpr Cell() = default;
  constexpr Cell(const Glyph& g, uint8_t a) : glyph(g), attribute(a) {}
  // The cell of a CP437 byte, for callers that draw bytes.
  Cell(uint8_t character, uint8_t a) : glyph(Cp437ShownGlyph(character)), attribute(a) {}
  static Cell FromByte(uint8_t character, uint8_t attribute) { return Cell(character, attribute); }

  // The glyph's CP437 byte; '?' for a glyph CP437 lacks, ' ' for the
  // continuation.
  uint8_t Character() const {
    if (glyph.IsContinuation()) return ' ';
    int c = ToCp437(glyph);
    return c < 0 ? '?' : static_cast<uint8_t>(c);
  }
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The cells of one page in cell-index order (row * 80 + column).
using ScreenImage = std::array<Cell, kPageCells>;

// The cells a glyph written at cell index `index` takes: 2 for a wide one
// unless it stands in its row's last column, else 1.
constexpr int CellsTaken(const Glyph& g, int index) {
  return g.IsWide() && index % kColumns + 1 < kColumns ? 2 : 1;
}

// Walks a run of glyphs laid into consecutive cells from cell index `index`
// on: put(index, glyph) writes one and returns the cells it took; a
// continuation right after a wide glyph is that glyph's own second cell and
// is passed over. Stops at the page's last cell.
template <typename Put>
void ForEachRunCell(int index, std::span<const Glyph> glyphs, Put put) {
  int covered = 0;  // cells still taken by the wide glyph before
  for (const Glyph& g : glyphs) {
    if (index < 0 || index >= kPageCells) return;
    if (g.IsContinuation() && covered > 0) {
      --covered;
      ++index;
      continue;
    }
    covered = put(index, g) - 1;
    ++index;
  }
}

// One key press: a PC key code, or, for a typed character that CP437 lacks,
// code 0 (no scan code, no character code) and the character in text.
struct KeyPress {
  uint16_t code = 0;
  char32_t text = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

class Display {
 public:
  virtual ~Display() = default;

  // Writes the glyph with the attribute count times into consecutive cells
  // from the page's cursor (a wide glyph takes two cells each time); cells
  // past the page's last one are dropped. A continuation written where one stands keeps it (only
  // the attribute changes: a cell read back is written back unchanged); anywhere else it is a
  // blank. The cursor does not move.
  virtual void WriteCharAttr(uint8_t page, const Glyph& glyph, uint8_t attribute,
                             uint16_t count) = 0;
  // The same for a CP437 byte.
  void WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count) {
    WriteCharAttr(page, Cp437ShownGlyph(character), attribute, count);
  }
  // The glyphs of CP437 bytes with the attribute, one cell each from cell
  // index `index` on, as that many moves of the cursor to the next cell and
  // single writes there: the cursor is left on the last cell written; cells
  // past the page's last one are dropped. A model may do it in one go.
  virtual void WriteCp437Run(uint8_t page, int index, std::string_view bytes, uint8_t attribute) {
    for (char c : bytes) {
      if (index < 0 || index >= kPageCells) return;
      MoveCursor(page, static_cast<uint8_t>(index % kColumns),
                 static_cast<uint8_t>(index / kColumns));
      WriteCharAttr(page, static_cast<uint8_t>(c), attribute, 1);
      ++index;
    }
  }
  // Glyphs into consecutive cells from cell index `index` on, as a move of
  // the cursor and a single write each; a continuation right after a wide
  // glyph is that glyph's own second cell and is passed over. The cursor is
  // left on the last cell written; cells past the page's last one are
  // dropped. A model may do it in one go.
  virtual void WriteGlyphRun(uint8_t page, int index, std::span<const Glyph> glyphs,
                             uint8_t attribute) {
    ForEachRunCell(index, glyphs, [&](int at, const Glyph& g) {
      MoveCursor(page, static_cast<uint8_t>(at % kColumns), static_cast<uint8_t>(at / kColumns));
      WriteCharAttr(page, g, attribute, 1);
      return CellsTaken(g, at);
    });
  }
  // The cell at the page's cursor.
  virtual Cell ReadCharAttr(uint8_t page) = 0;
  virtual void MoveCursor(uint8_t page, uint8_t column, uint8_t row) = 0;
  virtual void ReadCursor(uint8_t page, uint8_t& column, uint8_t& row) = 0;
  virtual uint16_t ReadCursorShape() = 0;
  virtual void SetCursorShape(uint16_t shape) = 0;
  // Scroll a rectangle of the shown page by lines rows; blanks in the
  // attribute come in. 0 lines, or at least the rectangle's height, blanks it.
  // A wide glyph cut by the rectangle's side becomes a blank.
  virtual void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                        uint8_t bottom) = 0;
  virtual void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top,
                          uint8_t right, uint8_t bottom) = 0;
  virtual void ShowPage(uint8_t page) = 0;
  virtual uint8_t ShownPage() = 0;
  // The cells of page 0 in place, for the direct path (ScreenImage layout).
  virtual std::span<Cell, kPageCells> DirectCells() = 0;
  // Waits for a key: scan code in the high byte, character code in the low.
  // Typed characters that CP437 lacks are skipped.
  virtual uint16_t WaitKey() = 0;
  // Waits for a key or a typed character CP437 lacks (see KeyPress).
  virtual KeyPress WaitKeyPress() { return KeyPress{WaitKey(), 0}; }
};

}  // namespace pelko::screen
