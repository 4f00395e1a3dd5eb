// The sig: LoadSig on a file of any bytes, then RebuildSigBlock under a
// record of any bytes, then the tag-line toggled and, while bordered, the
// other character set redrawn; the block's invariants are checked after each.
//
// Input: byte 0 the block's LineWidth; byte 1 flags (bit 0 TagLineShown,
// bit 1 CharSet 12 instead of 0, bit 2 the toggle and redraw run); then a
// section with the record's bytes (padded with zero bytes to 448); the rest
// is the sig file.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/config_record.h"
#include "fuzz_input.h"
#include "sig/char_set.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace {

using namespace pelko;
using fuzz::Check;

void CheckBlock(const sig::SigBlock& block) {
  Check(block.LineCount <= sig::kMaxBlockLines, "at most 10 lines");
  Check(block.MinLineCount <= block.LineCount, "MinLineCount within LineCount");
  for (int i = 1; i <= block.LineCount; ++i) {
    Check(block.Line(i).size() == block.LineWidth, "a line in use is LineWidth long");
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
  sig::LoadSig(block, fuzz::WriteScratchFile("PELKO.SIG", sig_file));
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
  return 0;
}
