#include "editor/block_rows.h"

#include <string>

namespace pelko::editor {

void PutBlockLine(screen::Screen& screen, uint8_t page, uint8_t attribute, uint8_t row,
                  const sig::SigLine& line) {
  screen.PutString(page, attribute, 1, row, line.ToCp437String());
}

}  // namespace pelko::editor
