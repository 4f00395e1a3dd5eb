/*
 * Passes the line's glyph view to the screen in one call, with no padding or conversion here.
 */
#include "editor/block_rows.h"

namespace pelko::editor {

void PutBlockLine(screen::Screen& screen, uint8_t page, uint8_t attribute, uint8_t row,
                  const sig::SigLine& line) {
  screen.PutGlyphs(page, attribute, 1, row, line.view());
}

}  // namespace pelko::editor
