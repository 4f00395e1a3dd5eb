#include "sig/sig_block.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "sig/tag_line.h"

namespace pelko::sig {
namespace {

// Blanks every byte of the slot, so that a later SetLength exposes blanks.
void ClearSlot(SigLine& line) {
  line.clear();
  line.Resize(SigLine::kCapacity, ' ');
  line.clear();
}

uint8_t SaturatingAdd(int a, int b) {
  return static_cast<uint8_t>(std::min(a + b, 255));
}

// The text cut to width, a shorter one padded with blanks.
SigLine FitToWidth(std::string_view text, uint8_t width) {
  SigLine line;
  ClearSlot(line);
  line.Assign(text.substr(0, std::min<std::size_t>(text.size(), width)));
  line.Resize(width, ' ');
  return line;
}

}  // namespace

void BlankLine(SigBlock& block, int i) {
  SigLine& line = block.Line(i);
  line.clear();
  line.Resize(block.LineWidth, ' ');
}

Status LoadSig(SigBlock& block, std::string_view name) {
  for (SigLine& line : block.lines) ClearSlot(line);
  block.LineCount = 0;
  block.DividerColumn = 0;

  std::string contents;
  const Status status = platform::ReadFile(name, contents);

  int complete = 0;
  for (char ch : contents) {
    if (complete >= kMaxSigLines) break;  // nothing after the eighth line is kept
    auto c = static_cast<uint8_t>(ch);
    SigLine& current = block.lines[static_cast<std::size_t>(complete)];
    if (c == 13) {
      block.DividerColumn = std::max<uint8_t>(block.DividerColumn,
                                              SaturatingAdd(static_cast<int>(current.size()), 1));
      ++complete;
    } else if (c >= 32) {
      current.Append(c);  // a full line drops the byte
    }
  }
  block.LineCount = static_cast<uint8_t>(complete);
  // The unfinished line after the last carriage return is not part of the sig.
  if (complete < kMaxSigLines) ClearSlot(block.lines[static_cast<std::size_t>(complete)]);

  for (int i = 1; i <= kMaxBlockLines; ++i) block.Line(i).SetLength(block.LineWidth);
  block.MinLineCount = block.LineCount;
  return status;
}

void BuildBorder(SigBlock& block, const config::ConfigRecord& record, uint8_t CharSet) {
  auto role = [&](int k) { return static_cast<char>(config::BorderChar(record, CharSet, k)); };
  const int width = block.LineWidth;
  const int run = std::max(width - 2, 0);

  // Never more inner lines than leave room for the top and bottom lines.
  int inner = std::max<int>(block.LineCount, record.BorderHeight);
  inner = std::min(inner, kMaxSigLines);
  block.LineCount = static_cast<uint8_t>(inner);

  const int divider = block.DividerColumn + 3;
  auto set_divider = [&](std::string& text, char c) {
    if (divider <= width) text[static_cast<std::size_t>(divider - 1)] = c;
  };

  std::array<std::string, kMaxBlockLines> framed;
  std::string& top = framed[0];
  top = role(config::role::kTopLeft) +
        std::string(static_cast<std::size_t>(run), role(config::role::kTopEdge)) +
        role(config::role::kTopRight);
  top.resize(static_cast<std::size_t>(width), ' ');
  set_divider(top, role(config::role::kTopJunction));

  for (int i = 1; i <= inner; ++i) {
    std::string& text = framed[static_cast<std::size_t>(i)];
    text.assign(1, role(config::role::kLeftEdge));
    text += ' ';
    text += block.Line(i).view().substr(0, static_cast<std::size_t>(std::max(width - 3, 0)));
    text += role(config::role::kRightEdge);
    text.resize(static_cast<std::size_t>(width), ' ');
    set_divider(text, role(config::role::kDivider));
  }

  std::string& bottom = framed[static_cast<std::size_t>(inner + 1)];
  bottom = role(config::role::kBottomLeft) +
           std::string(static_cast<std::size_t>(run), role(config::role::kBottomEdge)) +
           role(config::role::kBottomRight);
  bottom.resize(static_cast<std::size_t>(width), ' ');
  set_divider(bottom, role(config::role::kBottomJunction));

  for (int i = 0; i < inner + 2; ++i) {
    block.lines[static_cast<std::size_t>(i)] =
        FitToWidth(framed[static_cast<std::size_t>(i)], block.LineWidth);
  }
  block.LineCount = static_cast<uint8_t>(inner + 2);
  block.DividerColumn = SaturatingAdd(block.DividerColumn, 3);
  block.MinLineCount = SaturatingAdd(block.MinLineCount, 2);
}

void RebuildSigBlock(SigBlock& block, const config::ConfigRecord& record, uint8_t CharSet,
                     bool& TagLineShown) {
  if (record.BorderOn != 0) BuildBorder(block, record, CharSet);
  if (TagLineShown) {
    if (!record.TagLine.empty() && block.LineCount < kMaxBlockLines) {
      AddTagLine(block, record, CharSet);
    } else {
      TagLineShown = false;  // the block has no tag-line
    }
  }
}

}  // namespace pelko::sig
