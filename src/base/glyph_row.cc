/*
 * Applies the wide-glyph rule to rows of bare glyphs, where writing replaces the whole slot.
 */
#include "base/glyph_row.h"

#include <cstddef>
#include <span>

#include "base/glyph.h"

namespace pelko {

int PutGlyph(std::span<Glyph> row, std::size_t column, const Glyph& g) {
  return PutGlyphBy(row, column, g, [](Glyph& slot, const Glyph& put) { slot = put; });
}

}  // namespace pelko
