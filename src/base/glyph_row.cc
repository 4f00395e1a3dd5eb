#include "base/glyph_row.h"

#include <cstddef>
#include <span>

#include "base/glyph.h"

namespace pelko {

namespace {

// Position `column` is about to be written: the wide glyph it is half of
// loses its other half.
void Release(std::span<Glyph> row, std::size_t column) {
  if (row[column].IsContinuation()) {
    if (column > 0) row[column - 1] = Glyph::Blank();
  } else if (row[column].IsWide() && column + 1 < row.size() && row[column + 1].IsContinuation()) {
    row[column + 1] = Glyph::Blank();
  }
}

}  // namespace

int PutGlyph(std::span<Glyph> row, std::size_t column, const Glyph& g) {
  if (column >= row.size()) return 0;
  const bool wide = g.IsWide() && column + 1 < row.size();
  Release(row, column);
  if (wide) Release(row, column + 1);
  if (g.IsContinuation() || (g.IsWide() && !wide)) {
    row[column] = Glyph::Blank();
    return 1;
  }
  row[column] = g;
  if (!wide) return 1;
  row[column + 1] = Glyph::Continuation();
  return 2;
}

}  // namespace pelko
