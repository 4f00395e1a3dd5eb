// The message box: a warning or a failed search or load, centred on row 9
// with ": Press <ESC>", waiting for Esc alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/popup.h"

namespace pelko::editor {

// Saves what the box covers into the pop-up's image, shows text, waits for
// Esc, restores. text is at most 63 characters.
void ShowMessage(const Popup& popup, uint8_t message_color, std::string_view text);

}  // namespace pelko::editor
