// Fixtures shared by the tests of the sig block: a record with readable
// border characters and a block built from given sig lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "sig/sig_block.h"
#include "support/record_text.h"

namespace pelko::test_support {

inline config::ConfigRecord MakeRecord(uint8_t width = 40, bool border_on = true,
                                       std::string_view tag_line = "") {
  config::ConfigRecord record;
  SetRoleBorders(record);
  record.SevenBitMap.fill('?');
  record.SevenBitMap[130 - 128] = 'e';
  record.BorderWidth = width;
  record.BorderOn = border_on ? config::kFlagOn : config::kFlagOff;
  record.TagLine = tag_line;
  record.SigColor = 0x1F;
  return record;
}

// A block as LoadSig leaves it for these sig lines (each ended by a
// carriage return in the file).
inline sig::SigBlock MakeSig(const std::vector<std::string>& sig_lines, uint8_t width) {
  sig::SigBlock block;
  block.LineWidth = width;
  for (int i = 1; i <= sig::kSigSlots; ++i) block.Line(i).Blank();
  int divider = 0;
  for (std::size_t i = 0; i < sig_lines.size(); ++i) {
    block.lines[i] = sig::SigLine::FromCp437(sig_lines[i]);
    divider = std::max<int>(divider, static_cast<int>(sig_lines[i].size()) + 1);
  }
  for (int i = 1; i <= sig::kMaxBlockLines; ++i) block.Line(i).SetLength(width);
  block.LineCount = static_cast<uint8_t>(sig_lines.size());
  block.MinLineCount = block.LineCount;
  block.DividerColumn = static_cast<uint8_t>(divider);
  return block;
}

// Lines 1 to LineCount as their CP437 bytes, for whole-block comparisons.
inline std::vector<std::string> Lines(const sig::SigBlock& block) {
  std::vector<std::string> out;
  for (int i = 1; i <= block.LineCount; ++i) out.push_back(block.Line(i).ToCp437String());
  return out;
}

// text padded with blanks to width (or cut to it).
inline std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace pelko::test_support
