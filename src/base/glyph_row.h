// A row of screen positions holding glyphs, where a wide glyph takes its
// position and the next (a continuation). Writing keeps every wide glyph
// whole, as terminals do: writing over either half of one blanks the other.
// The rule is written once, for any slot that holds a glyph (a glyph itself,
// a screen cell with its attribute).
#pragma once

#include <cstddef>
#include <span>

#include "base/glyph.h"

namespace pelko {

// The glyph a slot holds: a row of glyphs is its own; other slot types give
// an overload beside their type (found by argument-dependent lookup).
inline Glyph& GlyphOf(Glyph& g) {
  return g;
}

namespace glyph_row_internal {

// Position `column` is about to be written: the wide glyph it is half of
// loses its other half.
template <typename Slot>
void Release(std::span<Slot> row, std::size_t column) {
  const Glyph& here = GlyphOf(row[column]);
  if (here.IsContinuation()) {
    if (column > 0) GlyphOf(row[column - 1]) = Glyph::Blank();
  } else if (here.IsWide() && column + 1 < row.size() &&
             GlyphOf(row[column + 1]).IsContinuation()) {
    GlyphOf(row[column + 1]) = Glyph::Blank();
  }
}

}  // namespace glyph_row_internal

// Puts `g` at `column` of `row` with write(slot, glyph) and returns the
// positions it takes (0 when the column is past the row). A wide glyph in the
// last column, where its second half has no room, is put as a blank; a
// continuation put by itself is a blank. The halves that lose their glyph
// keep the rest of their slot.
template <typename Slot, typename Write>
int PutGlyphBy(std::span<Slot> row, std::size_t column, const Glyph& g, Write write) {
  if (column >= row.size()) return 0;
  const bool wide = g.IsWide() && column + 1 < row.size();
  glyph_row_internal::Release(row, column);
  if (wide) glyph_row_internal::Release(row, column + 1);
  if (g.IsContinuation() || (g.IsWide() && !wide)) {
    write(row[column], Glyph::Blank());
    return 1;
  }
  write(row[column], g);
  if (!wide) return 1;
  write(row[column + 1], Glyph::Continuation());
  return 2;
}

// The common case of a write, which changes nothing else: a narrow glyph
// over a narrow one.
constexpr bool NarrowOverNarrow(const Glyph& put, const Glyph& there) {
  return put.Width() == 1 && there.Width() == 1;
}

// The rule on a row of glyphs.
int PutGlyph(std::span<Glyph> row, std::size_t column, const Glyph& g);
// PutGlyph, with the common case inline.
inline int PutGlyphFast(std::span<Glyph> row, std::size_t column, const Glyph& g) {
  if (column < row.size() && NarrowOverNarrow(g, row[column])) {
    row[column] = g;
    return 1;
  }
  return PutGlyph(row, column, g);
}

}  // namespace pelko
