#include "editor/help_window.h"

namespace pelko::editor {

void ShowHelp(screen::Screen& screen, uint8_t page, screen::ScreenImage& popup_image,
              KeyReader& reader, uint8_t HelpColor) {
  screen.SaveRect(page, 0, 0, 40, 24, popup_image);
  screen.DrawBox(page, 3, 1, 38, 22, HelpColor);
  screen.DrawDivider(page, HelpColor, 3, 38, 3);
  screen.DrawShadow(page, 3, 1, 38, 22);
  screen.PutString(page, HelpColor, 13, 2, "Pelko 3.30 Help:");
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    screen.PutString(page, HelpColor, 5, static_cast<uint8_t>(4 + i), kHelpLines[i]);
  }
  ReadKey(screen, reader);
  screen.RestoreRect(page, 0, 0, 40, 24, popup_image);
}

}  // namespace pelko::editor
