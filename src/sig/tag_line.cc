#include "sig/tag_line.h"

#include <string>

namespace pelko::sig {

SigLine TagLineText(const config::ConfigRecord& record, uint8_t CharSet, uint8_t line_width) {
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
  text.resize(line_width, ' ');
  return SigLine(text);
}

void AddTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t CharSet) {
  if (record.TagLine.empty() || block.LineCount >= kMaxBlockLines) return;
  block.LineCount += 1;
  block.MinLineCount += 1;
  block.Line(block.LineCount) = TagLineText(record, CharSet, block.LineWidth);
}

void ToggleTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t CharSet,
                   bool& TagLineShown, screen::Screen& screen, uint8_t page) {
  if (record.TagLine.empty()) return;
  if (TagLineShown) {
    if (block.LineCount == kMaxBlockLines || block.LineCount == 0) return;
    const auto row = static_cast<uint8_t>(block.LineCount + 2);
    screen.ScrollUp(1, record.SigColor, 1, row, 78, row);
    BlankLine(block, block.LineCount);
    block.LineCount -= 1;
    if (block.MinLineCount > 0) block.MinLineCount -= 1;
    TagLineShown = false;
    return;
  }
  if (block.LineCount >= kMaxBlockLines) return;
  AddTagLine(block, record, CharSet);
  TagLineShown = true;
  const auto row = static_cast<uint8_t>(block.LineCount + 2);
  screen.ScrollUp(1, record.SigColor, 1, row, 78, row);
  screen.PutString(page, record.SigColor, 1, row, block.Line(block.LineCount).view());
}

}  // namespace pelko::sig
