// The sig: LoadSig on a file of any bytes, then RebuildSigBlock under a
// record of any bytes, then the tag-line toggled and, while bordered, the
// other character set redrawn, then a phrase placed; the block's invariants
// are checked after each.
//
// Input: byte 0 the block's LineWidth; byte 1 flags (bit 0 TagLineShown,
// bit 1 CharSet 12 instead of 0, bit 2 the toggle and redraw run, bit 3 the
// sig file's bytes, decoded as UTF-8, are placed as a phrase with the
// alignment of bits 4-5 and formatting by bit 6, bit 7 PhraseLeft 3 instead
// of 2); then a section with the record's bytes (padded with zero bytes to
// 448); the rest is the sig file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "base/glyph.h"
#include "base/glyph_text.h"

#include "config/config_record.h"
#include "fuzz_input.h"
#include "sig/char_set.h"
#include "sig/placement.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace {

using namespace pelko;
using fuzz::Check;

void CheckBlock(const sig::SigBlock& block) {
  Check(block.LineCount <= sig::kMaxBlockLines, "at most 10 lines");
  Check(block.MinLineCount <= block.LineCount, "MinLineCount within LineCount");
  for (int i = 1; i <= block.LineCount; ++i) {
    const std::span<const Glyph> line = block.Line(i).view();
    Check(line.size() == block.LineWidth, "a line in use is LineWidth long");
    Check(DisplayWidth(line) == block.LineWidth, "a line in use takes LineWidth columns");
    for (std::size_t p = 0; p < line.size(); ++p) {
      const bool second_half = p > 0 && line[p - 1].IsWide();
      Check(line[p].IsContinuation() == second_half, "every wide glyph is whole");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t LineWidth = input.Byte();
  const uint8_t flags = input.Byte();
  const std::string record_bytes = input.Section();
  const std::string sig_file = input.Rest();
  fuzz::ClearScratchDirectory();

  config::RecordBytes bytes{};
  std::memcpy(bytes.data(), record_bytes.data(), std::min(record_bytes.size(), bytes.size()));
  const config::ConfigRecord record = config::DecodeRecord(bytes);
  const uint8_t CharSet = (flags & 2) != 0 ? config::kSevenBitSet : config::kExtendedSet;
  bool TagLineShown = (flags & 1) != 0;

  sig::SigBlock block;
  block.LineWidth = LineWidth;
  // Whatever the bytes, the block holds at most the sig's lines.
  sig::LoadSig(block, fuzz::WriteScratchFile("PELKO.SIG", sig_file), config::TextModeOf(record))
      .IgnoreError();
  Check(block.LineCount <= sig::kMaxSigLines, "at most 8 sig lines");
  CheckBlock(block);

  sig::RebuildSigBlock(block, record, CharSet, TagLineShown);
  CheckBlock(block);
  Check(!TagLineShown || !record.TagLine.empty(), "a shown tag-line has a text");

  if ((flags & 4) != 0) {
    sig::ToggleTagLine(block, record, CharSet, TagLineShown);
    CheckBlock(block);
    if (record.BorderOn != 0) {
      const uint8_t other =
          CharSet == config::kExtendedSet ? config::kSevenBitSet : config::kExtendedSet;
      sig::RedrawBorderSet(block, record, other, TagLineShown, [](std::string_view) {});
      CheckBlock(block);
    }
  }

  if ((flags & 8) != 0) {
    sig::Layout layout;
    layout.PhraseLeft = (flags & 0x80) != 0 ? 3 : 2;
    layout.PhraseRight = LineWidth;
    layout.Alignment = static_cast<uint8_t>((flags >> 4) & 3);
    layout.FormatActive = (flags & 0x40) != 0;
    layout.CharSet = CharSet;
    // The right border of the inner lines, which the placement never touches.
    const int bottom = block.LineCount - (TagLineShown ? 1 : 0);
    std::vector<Glyph> right_edge;
    for (int i = 2; i < bottom && LineWidth > 0; ++i) {
      right_edge.push_back(block.Line(i)[LineWidth - 1u]);
    }
    const std::vector<Glyph> phrase = SplitGlyphs(sig_file);
    bool AutoMode = true;
    sig::PlacePhraseGlyphs({.block = block,
                            .record = record,
                            .layout = layout,
                            .TagLineShown = TagLineShown,
                            .AutoMode = AutoMode,
                            .show_message = [](std::string_view) {}},
                           phrase);
    CheckBlock(block);
    if (record.BorderOn != 0) {
      for (int i = 2; i < bottom && LineWidth > 0; ++i) {
        Check(block.Line(i)[LineWidth - 1u] == right_edge[static_cast<std::size_t>(i - 2)],
              "the right border stays");
      }
    }
  }
  return 0;
}
