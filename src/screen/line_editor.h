// The prompt window and its line editor: one string of up to 255 characters
// edited in a field of a page, wrapping over the field's rows; overwrite-only
// typing, Backspace only at the end, Enter accepts, Esc gives the text back.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/display.h"
#include "screen/screen.h"
#include "screen/short_string.h"

namespace pelko::screen {

// What the prompt window keeps between calls: the image of what it covers.
// Prompt windows are never nested, so one state serves a program.
struct PromptState {
  ScreenImage image{};
};

// Opens a framed, shadowed window from (left, top) to (right, bottom) with the
// prompt on its top line, edits text in its inside, and restores what the
// window covered. After Esc text is as it came in.
void PromptBox(Screen& screen, PromptState& state, ShortString<255>& text, uint8_t page,
               uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute,
               std::string_view prompt);

// The editor alone, over the field (L, T) to (R, B); column R is never written.
void EditLine(Screen& screen, ShortString<255>& text, uint8_t page, uint8_t L, uint8_t T, uint8_t R,
              uint8_t B, uint8_t attribute);

// With MarkCursor on, inverts the colours of the cell under the page's cursor
// (attribute exclusive-or 0x7F) through the per-cell services; else nothing.
void ToggleCursorMark(Screen& screen, uint8_t page);

}  // namespace pelko::screen
