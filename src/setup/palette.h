// The palette window of the Colors page: one colour of the record tried out
// with the arrow keys on a sample line, then kept or given up.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/rect.h"
#include "screen/screen.h"

namespace pelko::setup {

// The small square (code page 437): it shows a colour's foreground and
// background in one cell.
inline constexpr uint8_t kSampleCell = 0xFE;

// The window's box; its shadow takes the column right of it and the row
// under it.
inline constexpr screen::Rect kPaletteBox{31, 12, 68, 18};

// The foreground (the low four bits) one step through the 16 colours, down
// for a negative step and up for a positive one, 15 up giving 0 and 0 down
// giving 15. The background and bit 7 stay.
uint8_t StepForeground(uint8_t attribute, int step);
// The background (bits 4 to 6) one step through the 8 colours, with the same
// wrap. The foreground and bit 7 (blink or bright background) stay: a
// hand-made value keeps it.
uint8_t StepBackground(uint8_t attribute, int step);

// Opens the palette window for the colour called name over page 0. Left and
// Right step the trial attribute's foreground down and up, Up and Down its
// background up and down; the sample line shows the trial after each key.
// Enter stores the trial into attribute, Esc leaves attribute as it was;
// either way the screen under the window comes back. Other keys change
// nothing. Returns true after Enter.
bool RunPalette(screen::Screen& screen, std::string_view name, uint8_t& attribute);

}  // namespace pelko::setup
