#include "sig/sig_block.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/text_lines.h"
#include "platform/files.h"
#include "sig/tag_line.h"

namespace pelko::sig {
namespace {

uint8_t SaturatingAdd(int a, int b) {
  return static_cast<uint8_t>(std::min(a + b, 255));
}

// PC mode: CR-ended lines, each byte >= 32 its CP437 glyph.
void ReadPcSig(SigBlock& block, std::string_view contents) {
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
      current.Append(Cp437TextGlyph(c));  // a full line drops the byte
    }
  }
  block.LineCount = static_cast<uint8_t>(complete);
  // The unfinished line after the last carriage return is not part of the sig.
  if (complete < kMaxSigLines) block.lines[static_cast<std::size_t>(complete)].Blank();
}

// Unicode mode: UTF-8 lines of any line end, the last one without an end
// included, tabs to the next multiple of 8 columns.
void ReadUnicodeSig(SigBlock& block, std::string_view contents) {
  const std::vector<std::vector<Glyph>> lines = ReadTextLines(
      contents, {.tabs = TabStops::kEveryEight, .max_lines = kMaxSigLines, .max_columns = 255});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SigLine& line = block.lines[i];
    line.Assign(lines[i]);
    block.DividerColumn =
        std::max<uint8_t>(block.DividerColumn, SaturatingAdd(static_cast<int>(line.size()), 1));
  }
  block.LineCount = static_cast<uint8_t>(lines.size());
}

}  // namespace

void BlankLine(SigBlock& block, int i) {
  SigLine& line = block.Line(i);
  line.clear();
  line.Resize(block.LineWidth);
}

Status LoadSig(SigBlock& block, std::string_view name, config::TextMode mode) {
  // Every position blank, so that a later SetLength exposes blanks.
  for (SigLine& line : block.lines) line.Blank();
  block.LineCount = 0;
  block.DividerColumn = 0;

  std::string contents;
  // No name is no file, found without asking the system.
  const Status status =
      name.empty() ? Status::OfError(name, ENOENT) : platform::ReadFile(name, contents);
  if (mode == config::TextMode::kUnicode) {
    ReadUnicodeSig(block, contents);
  } else {
    ReadPcSig(block, contents);
  }

  for (int i = 1; i <= kMaxBlockLines; ++i) block.Line(i).SetLength(block.LineWidth);
  block.MinLineCount = block.LineCount;
  return status;
}

void BuildBorder(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set) {
  auto role = [&](int k) { return Cp437TextGlyph(config::BorderChar(record, char_set, k)); };
  const int width = block.LineWidth;
  const int run = std::max(width - 2, 0);

  // Never more inner lines than leave room for the top and bottom lines.
  int inner = std::max<int>(block.LineCount, record.BorderHeight);
  inner = std::min(inner, kMaxSigLines);

  const int divider = block.DividerColumn + 3;
  // A framed line: every position past it blank, cut or padded to width,
  // the junction or divider at its place when that lies inside.
  auto finish = [&](SigLine& line, const Glyph& junction) {
    line.Resize(static_cast<std::size_t>(width));
    if (divider <= width) line.Put(static_cast<std::size_t>(divider - 1), junction);
  };
  auto edge = [&](SigLine& line, int left, int middle, int right, int junction) {
    line.Blank();
    line.Append(role(left));
    for (int p = 0; p < run; ++p) line.Append(role(middle));
    line.Append(role(right));
    finish(line, role(junction));
  };

  // Inner line i + 1 is framed from line i: from the bottom up, each line
  // is read before it is written over.
  edge(block.Line(inner + 2), config::role::kBottomLeft, config::role::kBottomEdge,
       config::role::kBottomRight, config::role::kBottomJunction);
  for (int i = inner; i >= 1; --i) {
    SigLine& text = block.Line(i);
    SigLine& framed = block.Line(i + 1);
    // Positions 1 to LineWidth - 3 of the text; a wide glyph cut there is blank.
    text.SetLength(
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(width - 3, 0))));
    framed.Blank();
    framed.Append(role(config::role::kLeftEdge));
    framed.Append(Glyph::Blank());
    framed.Append(text.view());
    framed.Append(role(config::role::kRightEdge));
    finish(framed, role(config::role::kDivider));
  }
  edge(block.Line(1), config::role::kTopLeft, config::role::kTopEdge, config::role::kTopRight,
       config::role::kTopJunction);

  block.LineCount = static_cast<uint8_t>(inner + 2);
  block.DividerColumn = SaturatingAdd(block.DividerColumn, 3);
  block.MinLineCount = SaturatingAdd(block.MinLineCount, 2);
}

void RebuildSigBlock(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set,
                     bool& tag_line_shown) {
  if (record.BorderOn != 0) BuildBorder(block, record, char_set);
  if (tag_line_shown) {
    if (!record.TagLine.empty() && block.LineCount < kMaxBlockLines) {
      AddTagLine(block, record, char_set);
    } else {
      tag_line_shown = false;  // the block has no tag-line
    }
  }
}

}  // namespace pelko::sig
