// Drawing a line of the sig block on its screen row, glyph by glyph (a wide
// glyph and its continuation as they stand in the line).
#pragma once

#include <cstdint>

#include "screen/screen.h"
#include "sig/sig_block.h"

namespace pelko::editor {

// Writes the line's positions from column 1 of the row.
void PutBlockLine(screen::Screen& screen, uint8_t page, uint8_t attribute, uint8_t row,
                  const sig::SigLine& line);

}  // namespace pelko::editor
