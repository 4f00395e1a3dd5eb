// The tag-line: the product's name and version framed by the mark of the
// border set, then the user's TagLine, as the last line of the block.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/config_record.h"
#include "sig/sig_block.h"

namespace pelko::sig {

inline constexpr std::string_view kProductName = "Pelko";

// mark, " Pelko VERSION ", mark, " ", TagLine; padded with blanks or cut to
// line_width. The mark is role 12 of the set char_set (0 or 12). TagLine is
// CP437 in PC mode; UTF-8 in Unicode mode, made ASCII by SevenBitGlyphs in
// the 7-bit set.
SigLine TagLineText(const config::ConfigRecord& record, uint8_t char_set, uint8_t line_width);

// Appends the tag-line as line LineCount + 1 (MinLineCount + 1 too), unless
// TagLine is empty or the block already has 10 lines or more.
void AddTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set);

// The F7 action on the block: takes the tag-line out or adds it. Nothing
// happens without a TagLine or with a 10-line block. Does not place the
// phrase. Returns whether the block changed.
bool ToggleTagLine(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set,
                   bool& tag_line_shown);

}  // namespace pelko::sig
