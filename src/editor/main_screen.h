// The main screen's fixed parts: the frame with its title banner, the two
// dividers and the status rows with the key summary line. Drawn once per run;
// the editor then draws the block, the list, the markers and the indicators
// over it.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/config_record.h"
#include "screen/screen.h"

namespace pelko::editor {

inline constexpr std::string_view kKeySummary =
    "F1-Help  F3-View  F5-ASCII  F6-Size  F7-Tag  F8-Format  F9-Select  F10-Done";
// Row 23 is full: the key added since goes under it, left of the indicators.
inline constexpr std::string_view kMoreKeys = "Alt-A-Adopt";

// The title banner at column 5 of row 1; the configuration chooser draws it too.
void DrawTitle(screen::Screen& screen, uint8_t page, uint8_t attribute);

// Frame, banner, dividers on rows 13 and 2, and the status rows 23-24 in
// StatusColor with the key summary line on row 23 and kMoreKeys at column 2
// of row 24.
void DrawMainScreen(screen::Screen& screen, uint8_t page, const config::ConfigRecord& record);

}  // namespace pelko::editor
