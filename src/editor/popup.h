// What every pop-up window of the editor works on: the screen, the page in
// use and the one image that keeps what the window covers. Only one window
// is open at a time, so they share the image.
#pragma once

#include <cstdint>

#include "screen/display.h"
#include "screen/saved_image.h"
#include "screen/screen.h"

namespace pelko::editor {

struct Popup {
  screen::Screen& screen;
  uint8_t page;
  screen::SavedImage& image;
};

}  // namespace pelko::editor
