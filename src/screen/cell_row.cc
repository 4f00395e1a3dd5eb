#include "screen/cell_row.h"

namespace pelko::screen {

namespace {

// Cell `column` is about to be written: the wide glyph it is half of loses
// its other half.
void Release(std::span<Cell> row, std::size_t column) {
  if (row[column].glyph.IsContinuation()) {
    if (column > 0) row[column - 1].glyph = Glyph::Blank();
  } else if (row[column].glyph.IsWide() && column + 1 < row.size() &&
             row[column + 1].glyph.IsContinuation()) {
    row[column + 1].glyph = Glyph::Blank();
  }
}

}  // namespace

int WriteCell(std::span<Cell> row, std::size_t column, const Glyph& g, uint8_t attribute) {
  if (column >= row.size()) return 0;
  if (g.IsContinuation() && row[column].glyph.IsContinuation()) {
    row[column].attribute = attribute;
    return 1;
  }
  const bool wide = g.IsWide() && column + 1 < row.size();
  Release(row, column);
  if (wide) Release(row, column + 1);
  if (g.IsContinuation() || (g.IsWide() && !wide)) {
    row[column] = Cell{Glyph::Blank(), attribute};
    return 1;
  }
  row[column] = Cell{g, attribute};
  if (!wide) return 1;
  row[column + 1] = Cell{Glyph::Continuation(), attribute};
  return 2;
}

void BlankCutEnds(std::span<Cell> row, std::size_t from, std::size_t to) {
  if (from > to || to >= row.size()) return;
  if (row[from].glyph.IsContinuation()) row[from].glyph = Glyph::Blank();
  if (row[to].glyph.IsWide()) row[to].glyph = Glyph::Blank();
}

void ReleaseOutside(std::span<Cell> row, std::size_t from, std::size_t to) {
  if (from > to || to >= row.size()) return;
  if (from > 0 && row[from].glyph.IsContinuation()) row[from - 1].glyph = Glyph::Blank();
  if (to + 1 < row.size() && row[to + 1].glyph.IsContinuation()) {
    row[to + 1].glyph = Glyph::Blank();
  }
}

}  // namespace pelko::screen
