#include "editor/main_screen.h"

#include <string>

#include "base/version.h"

namespace pelko::editor {

void DrawTitle(screen::Screen& screen, uint8_t page, uint8_t attribute) {
  screen.PutString(page, attribute, 5, 1,
                   "Pelko " + std::string(kPelkoVersion) + " - Sig-Block and Tag-Phrase Editor");
}

void DrawMainScreen(screen::Screen& screen, uint8_t page, const config::ConfigRecord& record) {
  screen.ScrollUp(2, record.StatusColor, screen::Rect{0, 23, 79, 24});
  screen.DrawBox(page, screen::Rect{0, 0, 79, 22}, record.FrameColor);
  DrawTitle(screen, page, record.FrameColor);
  screen.DrawDivider(page, record.FrameColor, 0, 79, 13);
  screen.DrawDivider(page, record.FrameColor, 0, 79, 2);
  screen.PutString(page, record.StatusColor, 2, 23, kKeySummary);
  screen.PutString(page, record.StatusColor, 2, 24, kMoreKeys);
}

}  // namespace pelko::editor
