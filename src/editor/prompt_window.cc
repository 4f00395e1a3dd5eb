/*
 * Places the editor's text prompts: both AskText forms get the same window from WindowOf and pass
 * it, with the state's screen and prompt, to screen::PromptBox, which works on the caller's own
 * text.
 */
#include "editor/prompt_window.h"

#include "screen/line_editor.h"
#include "screen/prompt_rule.h"

namespace pelko::editor {

namespace {

screen::PromptWindow WindowOf(const EditorState& state, PromptRows rows, std::string_view title) {
  constexpr uint8_t kLeft = 1;
  constexpr uint8_t kTop = 8;
  constexpr uint8_t kRight = 78;
  // The enumerator's value is the number of text rows, and the added one is the lower frame line:
  // kOne puts the bottom at row 10, kThree at row 12.
  const auto bottom = static_cast<uint8_t>(kTop + static_cast<uint8_t>(rows) + 1);
  return screen::PromptWindow{.page = state.page,
                              .box = screen::Rect{kLeft, kTop, kRight, bottom},
                              .attribute = state.record.PromptColor,
                              .prompt = title};
}

}  // namespace

screen::LineEnd AskText(EditorState& state, PromptRows rows, std::string_view title,
                        ShortString<255>& text) {
  return screen::PromptBox(state.screen, state.prompt, WindowOf(state, rows, title), text);
}

screen::LineEnd AskText(EditorState& state, PromptRows rows, std::string_view title,
                        std::string& stored, std::size_t capacity_bytes) {
  return screen::PromptBox(state.screen, state.prompt, WindowOf(state, rows, title), stored,
                           screen::PromptRuleOf(state.mode(), capacity_bytes));
}

}  // namespace pelko::editor
