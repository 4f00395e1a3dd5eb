// The load-sig command (F4): choose another sig file, possibly by wildcards,
// load it and rebuild the block.
#pragma once

#include <cstdint>

#include "config/config_record.h"
#include "screen/display.h"
#include "screen/line_editor.h"
#include "screen/screen.h"
#include "screen/short_string.h"

namespace pelko::sig {
struct SigBlock;
}  // namespace pelko::sig

namespace pelko::editor {

// Asks for a name (starting from SigFileName). The first regular file that
// matches it ('*' and '?' in its last component, letters in either case) is
// loaded into the block, the block is rebuilt (border from the record, the
// tag-line while TagLineShown), and SigFileName becomes that file's full
// path in upper case. Nothing found, a missing directory included: "File not
// found" and nothing changes. An empty prompt changes nothing. Returns
// whether a sig was loaded.
bool LoadSigCommand(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                    screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
                    const config::ConfigRecord& record, uint8_t CharSet, sig::SigBlock& block,
                    bool& TagLineShown, ShortString<255>& SigFileName);

}  // namespace pelko::editor
