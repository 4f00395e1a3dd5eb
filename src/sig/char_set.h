// The two character sets of a block: the extended set (codes 128 to 255
// allowed) and the 7-bit set, in which the border uses the record's second
// set of characters and phrase characters of 128 or more are replaced
// through SevenBitMap.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/glyph.h"
#include "config/config_record.h"
#include "sig/show_message.h"
#include "sig/sig_block.h"

namespace pelko::sig {

inline constexpr std::string_view kSigExtendedMessage = "WARNING! Sig contains extended ASCII";

// Whether a glyph is outside the 7-bit set: a CP437 code of 128 or more, or
// no CP437 code at all.
bool IsExtendedGlyph(const Glyph& g);

// REQUIRES: the block is bordered; char_set holds the set just chosen.
// Rewrites every border character in that set and the tag-line with its
// mark; with the 7-bit set, warns once through show_message when the sig
// text holds a code of 128 or more. Draws nothing and places no phrase.
void RedrawBorderSet(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set,
                     bool tag_line_shown, const ShowMessageFn& show_message);

}  // namespace pelko::sig
