#include "editor/tag_line_command.h"

#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace pelko::editor {

void ChangeTagLine(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                   uint8_t PromptColor, config::ConfigRecord& record, uint8_t CharSet,
                   sig::SigBlock& block, bool& TagLineShown) {
  ShortString<255> text(record.TagLine.view());
  screen::PromptBox(screen, prompt, text, page, 1, 8, 78, 10, PromptColor, "Change Tag-Line:");
  text.Assign(sig::TypedText(text.view()));
  if (text.empty()) return;
  record.TagLine.Assign(text.view());
  if (TagLineShown && block.LineCount >= 1) {
    // The shown tag-line is the block's last line.
    sig::BlankLine(block, block.LineCount);
    block.Line(block.LineCount) = sig::TagLineText(record, CharSet, block.LineWidth);
  } else if (!TagLineShown && block.LineCount < sig::kMaxBlockLines) {
    sig::AddTagLine(block, record, CharSet);
    TagLineShown = true;
  }
}

}  // namespace pelko::editor
