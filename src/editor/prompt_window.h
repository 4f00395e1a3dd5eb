// The editor's prompt window: a framed line across the screen from row 8,
// with the title on its top line, where the user types one text.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "editor/editor_state.h"

namespace pelko::editor {

// How many rows the window gives the text: three for a phrase, one for a
// name or a search.
enum class PromptRows : uint8_t { kOne = 1, kThree = 3 };

// Edits text in the window in PromptColor; after Esc text is as it came in.
void AskText(EditorState& state, PromptRows rows, std::string_view title, ShortString<255>& text);

}  // namespace pelko::editor
