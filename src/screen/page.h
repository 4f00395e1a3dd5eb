// A page of the display: 80 x 25 cells, each a glyph and an attribute
// byte, in cell-index order (row * 80 + column), and the rule by which a run
// of glyphs is laid into consecutive cells.
//
// A wide glyph takes its cell and the next one of its row, which holds the
// continuation glyph. Every write keeps wide glyphs whole, as terminals do:
// writing over either half of one blanks the other, and a wide glyph whose
// second half would fall past its row's last column is written as a blank.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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

}  // namespace pelko::screen
