#include "sig/tag_line.h"

#include <string>

namespace pelko::sig {

SigLine TagLineText(const config::ConfigRecord& record, uint8_t CharSet, uint8_t LineWidth) {
  const auto mark = static_cast<char>(config::BorderChar(record, CharSet, config::role::kTagMark));
  std::string text;
  text += mark;
  text += ' ';
  text += kProductName;
  text += ' ';
  text += kProductVersion;
  text += ' ';
  text += mark;
  text += ' ';
  text += record.TagLine.view();
  text.resize(LineWidth, ' ');
  return SigLine(text);
}

void AddTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t CharSet) {
  if (record.TagLine.empty() || block.LineCount >= kMaxBlockLines) return;
  block.LineCount += 1;
  block.MinLineCount += 1;
  block.Line(block.LineCount) = TagLineText(record, CharSet, block.LineWidth);
}

bool ToggleTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t CharSet,
                   bool& TagLineShown) {
  if (record.TagLine.empty()) return false;
  if (TagLineShown) {
    if (block.LineCount == kMaxBlockLines || block.LineCount == 0) return false;
    BlankLine(block, block.LineCount);
    block.LineCount -= 1;
    if (block.MinLineCount > 0) block.MinLineCount -= 1;
    TagLineShown = false;
    return true;
  }
  if (block.LineCount >= kMaxBlockLines) return false;
  AddTagLine(block, record, CharSet);
  TagLineShown = true;
  return true;
}

}  // namespace pelko::sig
