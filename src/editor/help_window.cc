/*
 * Shows the help as a modal pop-up: the cells beneath go into state.popup_image, the box and its
 * lines are drawn over them, one key is read, and the saved cells are put back.
 */
#include "editor/help_window.h"

#include <string>

#include "base/version.h"

namespace pelko::editor {

namespace {
constexpr screen::Rect kBox{3, 1, 38, 23};
// Columns 0-40: the box, its shadow and what lies left of it.
constexpr screen::Rect kCovered{0, 0, 40, 24};
}  // namespace

bool ShowHelp(EditorState& state) {
  screen::Screen& screen = state.screen;
  const uint8_t page = state.page;
  const uint8_t colour = state.record.HelpColor;
  // The save comes before the first draw and takes in the shadow, or the restore would leave
  // traces of the window.
  screen.SaveRect(page, kCovered, state.popup_image.image());
  screen.DrawBox(page, kBox, colour);
  screen.DrawDivider(page, colour, 3, 38, 3);
  screen.DrawShadow(page, kBox);
  screen.PutString(page, colour, 13, 2, "Pelko " + std::string(kPelkoVersion) + " Help:");
  // Index 0 lands on row 4 and index 18 on row 22, just above the bottom edge in row 23.
  for (std::size_t i = 0; i < kHelpLines.size(); ++i) {
    screen.PutString(page, colour, 5, static_cast<uint8_t>(4 + i), kHelpLines[i]);
  }
  ReadKey(screen, state.keys);
  screen.RestoreRect(page, kCovered, state.popup_image.image());
  return true;
}

}  // namespace pelko::editor
