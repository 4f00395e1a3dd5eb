// Writing glyph cells into one row of a page, keeping every wide glyph whole
// by the rule of base/glyph_row.h (cells carry an attribute too). Both cell
// paths and the page model write through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/glyph.h"
#include "base/glyph_row.h"
#include "screen/display.h"

namespace pelko::screen {

// A cell's glyph, for the rule of base/glyph_row.h.
inline Glyph& GlyphOf(Cell& cell) {
  return cell.glyph;
}

// Puts `g` with `attribute` at `column` of `row` and returns the cells it
// takes (0 past the row). Writing over either half of a wide glyph blanks the
// other half (which keeps its attribute). A wide glyph with no room for its
// second half is put as a blank. A continuation put where one already stands
// changes only the attribute; anywhere else it is put as a blank.
int WriteCell(std::span<Cell> row, std::size_t column, const Glyph& g, uint8_t attribute);
// WriteCell, with the common case (a narrow glyph over a narrow one) inline.
inline int WriteCellFast(std::span<Cell> row, std::size_t column, const Glyph& g,
                         uint8_t attribute) {
  if (column < row.size() && NarrowOverNarrow(g, row[column].glyph)) {
    row[column].glyph = g;
    row[column].attribute = attribute;
    return 1;
  }
  return WriteCell(row, column, g, attribute);
}

// Makes the cells from..to of a row (both included) whole on their own: a
// continuation at from and a wide glyph at to whose second half lies past to
// become blanks. For a row segment copied out of its row.
void BlankCutEnds(std::span<Cell> row, std::size_t from, std::size_t to);

// Before cells from..to of a row are replaced: a wide glyph outside them that
// has a half inside loses its outside half (a blank).
void ReleaseOutside(std::span<Cell> row, std::size_t from, std::size_t to);

}  // namespace pelko::screen
