// The prompt window and its line editor: one string of up to 255 characters
// edited in a field of a page, wrapping over the field's rows; overwrite-only
// typing, Backspace only at the end, Enter accepts, Esc gives the text back.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "screen/display.h"
#include "screen/rect.h"
#include "screen/screen.h"

namespace pelko::screen {

// What the prompt window keeps between calls: the image of what it covers.
// Prompt windows are never nested, so one state serves a program.
struct PromptState {
  ScreenImage image{};
};

// Opens a framed, shadowed window over box with the prompt on its top line,
// edits text in its inside, and restores what the window covered. After Esc text is as it came in.
void PromptBox(Screen& screen, PromptState& state, ShortString<255>& text, uint8_t page, Rect box,
               uint8_t attribute, std::string_view prompt);

// The editor alone, over the field (left, top) to (right, bottom) of area;
// column right is never written.
void EditLine(Screen& screen, ShortString<255>& text, uint8_t page, Rect area, uint8_t attribute);

// With MarkCursor on, inverts the colours of the cell under the page's cursor
// (attribute exclusive-or 0x7F) through the per-cell services; else nothing.
void ToggleCursorMark(Screen& screen, uint8_t page);

}  // namespace pelko::screen
