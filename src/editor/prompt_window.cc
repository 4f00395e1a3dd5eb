#include "editor/prompt_window.h"

#include "screen/line_editor.h"
#include "screen/prompt_rule.h"

namespace pelko::editor {

namespace {

screen::Rect WindowOf(PromptRows rows) {
  constexpr uint8_t kLeft = 1;
  constexpr uint8_t kTop = 8;
  constexpr uint8_t kRight = 78;
  const auto bottom = static_cast<uint8_t>(kTop + static_cast<uint8_t>(rows) + 1);
  return screen::Rect{kLeft, kTop, kRight, bottom};
}

}  // namespace

void AskText(EditorState& state, PromptRows rows, std::string_view title, ShortString<255>& text) {
  screen::PromptBox(state.screen, state.prompt, text, state.page, WindowOf(rows),
                    state.record.PromptColor, title);
}

void AskText(EditorState& state, PromptRows rows, std::string_view title, std::string& stored,
             std::size_t capacity_bytes) {
  screen::PromptBox(state.screen, state.prompt, stored,
                    screen::PromptRuleOf(state.mode(), capacity_bytes), state.page, WindowOf(rows),
                    state.record.PromptColor, title);
}

}  // namespace pelko::editor
