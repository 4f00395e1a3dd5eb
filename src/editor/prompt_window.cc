#include "editor/prompt_window.h"

#include "screen/line_editor.h"

namespace pelko::editor {

void AskText(EditorState& state, PromptRows rows, std::string_view title, ShortString<255>& text) {
  constexpr uint8_t kLeft = 1;
  constexpr uint8_t kTop = 8;
  constexpr uint8_t kRight = 78;
  const auto bottom = static_cast<uint8_t>(kTop + static_cast<uint8_t>(rows) + 1);
  screen::PromptBox(state.screen, state.prompt, text, state.page,
                    screen::Rect{kLeft, kTop, kRight, bottom}, state.record.PromptColor, title);
}

}  // namespace pelko::editor
