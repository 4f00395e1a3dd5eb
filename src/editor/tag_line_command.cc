/*
 * Carries out the two tag-line commands on the editor's state. Both keep state.block and
 * TagLineShown in step: while the flag is on, the tag-line is the block's last line. The toggle
 * also repaints that one screen row, whereas retyping changes the record and the block and writes
 * no block row itself.
 */
#include "editor/tag_line_command.h"

#include <string>

#include "editor/block_rows.h"
#include "editor/main_screen_layout.h"
#include "editor/prompt_window.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace pelko::editor {

bool ToggleTagLine(EditorState& state) {
  sig::SigBlock& block = state.block;
  if (!sig::ToggleTagLine(block, state.record, state.layout.CharSet, state.TagLineShown)) {
    return false;
  }
  // The tag-line's row: the one it left, or the one it now holds.
  const int line = state.TagLineShown ? block.LineCount : block.LineCount + 1;
  const uint8_t row = BlockRow(line);
  const uint8_t colour = state.record.SigColor;
  state.screen.ScrollUp(1, colour, screen::Rect{1, row, 78, row});
  if (state.TagLineShown) PutBlockLine(state.screen, state.page, colour, row, block.Line(line));
  return true;
}

bool ChangeTagLine(EditorState& state) {
  config::ConfigRecord& record = state.record;
  sig::SigBlock& block = state.block;
  if (record.TagLine.empty()) return false;
  std::string text(record.TagLine.view());
  AskText(state, PromptRows::kOne, "Change Tag-Line:", text, decltype(record.TagLine)::kCapacity);
  // True although nothing changed: false is kept for a prompt that was not offered.
  if (text.empty()) return true;
  record.TagLine.Assign(text);
  if (state.TagLineShown && block.LineCount >= 1) {
    // The shown tag-line is the block's last line.
    sig::BlankLine(block, block.LineCount);
    block.Line(block.LineCount) = sig::TagLineText(record, state.layout.CharSet, block.LineWidth);
  } else if (!state.TagLineShown && block.LineCount < sig::kMaxBlockLines) {
    // The block has to have room for one more line, and the flag must follow the addition.
    sig::AddTagLine(block, record, state.layout.CharSet);
    state.TagLineShown = true;
  }
  return true;
}

}  // namespace pelko::editor
