// The message box: a warning or a failed search or load, centred on row 9
// with ": Press <ESC>", waiting for Esc alone.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/display.h"
#include "screen/screen.h"

namespace pelko::editor {

// Saves what the box covers into popup_image, shows text, waits for Esc,
// restores. text is at most 63 characters.
void ShowMessage(screen::Screen& screen, uint8_t page, screen::ScreenImage& popup_image,
                 uint8_t MessageColor, std::string_view text);

}  // namespace pelko::editor
