#include "editor/message_box.h"

#include <string>

#include "screen/keys.h"

namespace pelko::editor {

namespace {
constexpr std::string_view kPressEsc = ": Press <ESC>";
constexpr screen::Rect kBox{1, 8, 78, 10};
// The box and its shadow.
constexpr screen::Rect kCovered{1, 8, 79, 11};
}  // namespace

void ShowMessage(const Popup& popup, uint8_t message_color, std::string_view text) {
  screen::Screen& screen = popup.screen;
  const uint8_t page = popup.page;
  screen.SaveRect(page, kCovered, popup.image.image());
  screen.DrawBox(page, kBox, message_color);
  screen.DrawShadow(page, kBox);
  std::string line(text);
  line += kPressEsc;
  // A text over the documented 63 characters would leave the box; such a
  // line is cut to the box's inside rather than drawn over its frame.
  if (line.size() > 76) line.resize(76);
  auto column = static_cast<uint8_t>((80 - line.size()) / 2);
  screen.PutString(page, message_color, column, 9, line);
  // Only Esc closes the box: it waits on the key service itself, so a scan
  // code pending in the editor's own read is neither taken nor changed.
  while (!screen::IsEscKey(screen.ReadKeyCode())) {
  }
  screen.RestoreRect(page, kCovered, popup.image.image());
}

}  // namespace pelko::editor
