// Drawing a line of the sig block on its screen row. The line holds glyphs;
// until the screen takes glyph rows, each position goes as its CP437 byte.
#pragma once

#include <cstdint>

#include "screen/screen.h"
#include "sig/sig_block.h"

namespace pelko::editor {

// Writes the line's positions from column 1 of the row.
void PutBlockLine(screen::Screen& screen, uint8_t page, uint8_t attribute, uint8_t row,
                  const sig::SigLine& line);

}  // namespace pelko::editor
