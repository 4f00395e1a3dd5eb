// The screen under a set-up window, kept on the heap from the window's
// opening to its closing.
#pragma once

#include <cstdint>
#include <memory>

#include "screen/display.h"
#include "screen/screen.h"

namespace pelko::setup {

// Empty, or the image of page 0 taken when the window opened. The caller owns
// it; RestoreUnder (and RunMenu after Esc) empties it.
using UnderImage = std::unique_ptr<screen::ScreenImage>;

// Takes a new image and saves the whole of page 0 into it (the rectangle is
// not used). An image the handle held before is released. Running out of heap
// throws std::bad_alloc, which ends the program.
void SaveUnder(screen::Screen& screen, UnderImage& handle, uint8_t left, uint8_t top, uint8_t right,
               uint8_t bottom);

// Puts the rectangle back on page 0 from the image, releases the image and
// empties the handle. An empty handle changes nothing.
void RestoreUnder(screen::Screen& screen, UnderImage& handle, uint8_t left, uint8_t top,
                  uint8_t right, uint8_t bottom);

}  // namespace pelko::setup
