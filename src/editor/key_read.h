// The main program's key read: the character code of a key, or for a key
// without one 0 now and its scan code on the next call.
#pragma once

#include <cstdint>

#include "screen/screen.h"

namespace pelko::editor {

// The scan code kept between two reads; 0 when none is pending.
struct KeyReader {
  uint8_t pending_scan = 0;
  // The whole key behind the last character read (0 when the read gave a
  // pending scan code), so that Enter and Esc are told from a typed glyph of
  // the same byte.
  uint16_t key = 0;
};

uint8_t ReadKey(screen::Screen& screen, KeyReader& reader);

}  // namespace pelko::editor
