// A row of screen positions holding glyphs, where a wide glyph takes its
// position and the next (a continuation). Writing keeps every wide glyph
// whole, as terminals do: writing over either half of one blanks the other.
#pragma once

#include <cstddef>
#include <span>

#include "base/glyph.h"

namespace pelko {

// Puts `g` at `column` of `row` and returns the columns it takes (0 when the
// column is past the row). A wide glyph in the last column, where its second
// half has no room, is put as a blank; a continuation put by itself is a blank.
int PutGlyph(std::span<Glyph> row, std::size_t column, const Glyph& g);

}  // namespace pelko
