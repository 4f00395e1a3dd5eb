// The sig block under composition: the lines of the user's sig file, framed
// by a border when it is on, the tag-phrase area right of the divider and the
// optional tag-line as the last line. The sign-off appends lines 1 to
// LineCount as they stand.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/glyph_string.h"
#include "base/status.h"
#include "config/config_record.h"

namespace pelko::sig {

// A line of the block: positions, each a glyph (a wide glyph and its
// continuation take two), so positions are display columns.
using SigLine = GlyphString<255>;

inline constexpr int kSigSlots = 11;
// A sig holds at most this many lines of its file.
inline constexpr int kMaxSigLines = 8;
// Lines of a block in normal use (the rows the editor shows it on).
inline constexpr int kMaxBlockLines = 10;

// Invariants: lines 1 to LineCount have length LineWidth; slots beyond
// LineCount hold blanks; LineCount <= 10.
struct SigBlock {
  std::array<SigLine, kSigSlots> lines;  // line i (from 1) at [i - 1]
  uint8_t LineCount = 0;
  // After LoadSig: 1 + the longest sig line's length (0 for an empty sig);
  // after BuildBorder: the divider's position in every bordered line.
  uint8_t DividerColumn = 0;
  // Lines that belong to the sig itself (border and a shown tag-line
  // included); the height commands never go below it.
  uint8_t MinLineCount = 0;
  // The record's BorderWidth, set by the caller at start-up, fixed for the run.
  uint8_t LineWidth = 0;

  // 1-based, 1 to 11.
  SigLine& Line(int i) { return lines[static_cast<std::size_t>(i - 1)]; }
  const SigLine& Line(int i) const { return lines[static_cast<std::size_t>(i - 1)]; }
};

// Replaces every line with the first eight lines of the file, each cut to
// 255 positions, then padded or cut to LineWidth; sets LineCount,
// DividerColumn (1 + the widest line's positions, saturating at 255) and
// MinLineCount. PC mode: carriage-return-ended lines (an unfinished last
// line is no line), bytes below 32 dropped, each other byte its CP437 glyph.
// Unicode mode: the lines as ReadTextLines reads them (UTF-8, any line end,
// a tab to the next multiple of 8 columns, a wide glyph with its
// continuation). A file that cannot be read gives an empty sig; the result
// only tells why.
Status LoadSig(SigBlock& block, std::string_view name, config::TextMode mode);

// Frames lines 1 to LineCount with the border set char_set (0 or 12) of the
// record: at least BorderHeight inner lines, never more than 8, so the block
// never exceeds 10 lines. LineCount and MinLineCount grow by 2,
// DividerColumn by 3 (saturating at 255).
void BuildBorder(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set);

// BuildBorder when the record's BorderOn, then the tag-line while
// tag_line_shown; tag_line_shown goes off when the tag-line cannot be added (no
// TagLine, or already 10 lines).
void RebuildSigBlock(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set,
                     bool& tag_line_shown);

// Positions 1 to LineWidth of line i become blanks, length LineWidth.
void BlankLine(SigBlock& block, int i);

}  // namespace pelko::sig
