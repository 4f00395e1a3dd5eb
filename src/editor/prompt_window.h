// The editor's prompt window: a framed line across the screen from row 8,
// with the title on its top line, where the user types one text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "editor/editor_state.h"
#include "screen/line_editor.h"

namespace pelko::editor {

// How many rows the window gives the text: three for a phrase, one for a
// name or a search.
enum class PromptRows : uint8_t { kOne = 1, kThree = 3 };

// Edits text in the window in PromptColor; after Esc text is as it came in.
// Says how the edit ended (screen::LineEnd: a name whose typing was cut is
// no name to use).
screen::LineEnd AskText(EditorState& state, PromptRows rows, std::string_view title,
                        ShortString<255>& text);

// Edits stored bytes of a field of capacity_bytes by the run's mode
// (screen::PromptRuleOf): PC mode as the CP437 prompt above, Unicode mode as
// UTF-8 that never passes capacity_bytes.
screen::LineEnd AskText(EditorState& state, PromptRows rows, std::string_view title,
                        std::string& stored, std::size_t capacity_bytes);

}  // namespace pelko::editor
