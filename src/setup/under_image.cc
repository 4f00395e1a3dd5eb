/*
 * A save copies the whole page, so the rectangle matters just at the restore, which uses the image
 * up: a second restore does nothing until another save.
 */
#include "setup/under_image.h"

namespace pelko::setup {

void SaveUnder(screen::Screen& screen, UnderImage& handle, uint8_t, uint8_t, uint8_t, uint8_t) {
  handle = std::make_unique<screen::ScreenImage>();
  screen.SaveScreen(0, *handle);
}

void RestoreUnder(screen::Screen& screen, UnderImage& handle, uint8_t left, uint8_t top,
                  uint8_t right, uint8_t bottom) {
  if (!handle) return;
  screen.RestoreRect(0, screen::Rect{left, top, right, bottom}, *handle);
  handle.reset();
}

}  // namespace pelko::setup
