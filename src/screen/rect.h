// A rectangle of a page, corners included: columns left to right, rows top
// to bottom.
#pragma once

#include <cstdint>

namespace pelko::screen {

struct Rect {
  uint8_t left = 0;
  uint8_t top = 0;
  uint8_t right = 0;
  uint8_t bottom = 0;
};

}  // namespace pelko::screen
