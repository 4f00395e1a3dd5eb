/*
 * Edits row cells so that no stray half of a wide glyph stays in the part kept. Ranges include
 * both ends; a reversed or overrunning one changes nothing.
 */
#include "screen/cell_row.h"

namespace pelko::screen {

int WriteCell(std::span<Cell> row, std::size_t column, const Glyph& g, uint8_t attribute) {
  if (column < row.size() && g.IsContinuation() && row[column].glyph.IsContinuation()) {
    row[column].attribute = attribute;
    return 1;
  }
  return PutGlyphBy(row, column, g, [attribute](Cell& cell, const Glyph& put) {
    cell = Cell{put, attribute};
  });
}

void BlankCutEnds(std::span<Cell> row, std::size_t from, std::size_t to) {
  if (from > to || to >= row.size()) return;
  // Only the glyph changes; the attribute stays.
  if (row[from].glyph.IsContinuation()) row[from].glyph = Glyph::Blank();
  if (row[to].glyph.IsWide()) row[to].glyph = Glyph::Blank();
}

void ReleaseOutside(std::span<Cell> row, std::size_t from, std::size_t to) {
  if (from > to || to >= row.size()) return;
  // For 1..4 of "日本語", cells 0 and 5 are blanked.
  if (from > 0 && row[from].glyph.IsContinuation()) row[from - 1].glyph = Glyph::Blank();
  if (to + 1 < row.size() && row[to + 1].glyph.IsContinuation()) {
    row[to + 1].glyph = Glyph::Blank();
  }
}

}  // namespace pelko::screen
