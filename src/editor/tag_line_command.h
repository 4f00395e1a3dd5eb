// The change-tag-line command (Shift-F7): retype the record's TagLine and put
// the new tag-line into the sig block.
#pragma once

#include <cstdint>

#include "config/config_record.h"
#include "screen/line_editor.h"
#include "screen/screen.h"

namespace pelko::sig {
struct SigBlock;
}  // namespace pelko::sig

namespace pelko::editor {

// Precondition: record.TagLine is not empty (the editor does not offer the
// command otherwise). A non-empty result is stored in TagLine (cut to 78);
// then the block's tag-line is rewritten, or, when none was shown and the
// block has fewer than 10 lines, added and TagLineShown turned on. The
// tag-line is added even when the prompt came back unchanged (Esc); an
// emptied text changes nothing. CharSet (0 or 12) picks the mark that frames
// the product name.
void ChangeTagLine(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                   uint8_t PromptColor, config::ConfigRecord& record, uint8_t CharSet,
                   sig::SigBlock& block, bool& TagLineShown);

}  // namespace pelko::editor
