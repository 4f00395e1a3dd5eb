// The rows of pelko's main screen, named once: the frame on rows 0 to 22
// with the title on row 1, the ruler (the divider with the margin markers)
// on row 2, the block's lines on rows 3 to 12, the divider on row 13 and the
// tag-phrase list on rows 14 to 21; below the frame the two status rows.
#pragma once

#include <cstdint>

#include "sig/sig_block.h"

namespace pelko::editor {

inline constexpr uint8_t kTitleRow = 1;
inline constexpr uint8_t kRulerRow = 2;
// Every line a block can have has its row: line i on row i + 2.
inline constexpr int kBlockRows = sig::kMaxBlockLines;
inline constexpr uint8_t kBlockTopRow = 3;
inline constexpr uint8_t kBlockBottomRow = kBlockTopRow + kBlockRows - 1;
inline constexpr uint8_t kListDividerRow = kBlockBottomRow + 1;
inline constexpr uint8_t kListTopRow = kListDividerRow + 1;
inline constexpr uint8_t kListBottomRow = 21;
inline constexpr uint8_t kFrameBottomRow = 22;
// The key summary, then the row of kMoreKeys and the indicators.
inline constexpr uint8_t kKeySummaryRow = 23;
inline constexpr uint8_t kStatusRow = 24;

// The row of the block's line (1 to kBlockRows).
constexpr uint8_t BlockRow(int line) {
  return static_cast<uint8_t>(kBlockTopRow + line - 1);
}

}  // namespace pelko::editor
