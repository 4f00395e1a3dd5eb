// The placement of one tag-phrase into the area right of the divider: word
// wrap between the margins, the in-line codes when formatting is on, row
// alignment, and the warning when the phrase needs more rows than there are.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/glyph.h"
#include "config/config_record.h"
#include "phrases/phrase_list.h"
#include "platform/line_breaks.h"
#include "sig/phrase_words.h"
#include "sig/show_message.h"
#include "sig/sig_block.h"

namespace pelko::sig {

inline constexpr std::string_view kPhraseTooLargeMessage =
    "WARNING! This Tag-Phrase is too large for the borders";

inline constexpr uint8_t kAlignLeft = 0;
inline constexpr uint8_t kAlignCenter = 1;
inline constexpr uint8_t kAlignRight = 2;

// The editor's layout state that the placement reads.
struct Layout {
  uint8_t PhraseLeft = 2;          // at least 2: first text position right of the divider
  uint8_t PhraseRight = 0;         // a word fits while it ends at PhraseRight - 3 or before
  uint8_t Alignment = kAlignLeft;  // 0 Left, 1 Center, anything else Right
  bool FormatActive = false;
  uint8_t CharSet = config::kExtendedSet;  // 0 or 12
};

// What a placement writes into, reads and reports, besides the phrase. The
// border comes from the record's BorderOn. A phrase too large for the rows:
// show_message (when set) with kPhraseTooLargeMessage, then AutoMode cleared.
struct PlacementArgs {
  SigBlock& block;
  const config::ConfigRecord& record;
  const Layout& layout;
  bool TagLineShown = false;
  bool& AutoMode;
  ShowMessageFn show_message = nullptr;  // may be empty
  // Unicode mode: where a word wider than a row may break besides between
  // its clusters; none (or rules that cannot be had) breaks between clusters.
  platform::LineBreaksFn line_breaks = platform::FindLineBreaks;
};

// Writes phrase n of the list into the block's tag-phrase area anew. Without
// a border it may change LineCount and takes a shown tag-line out and puts it
// back after the phrase rows. A number outside 1 to PhraseCount places no
// text: the area is blanked and the divider drawn as usual. With the border
// on nothing is ever written over the right border.
void PlacePhrase(const PlacementArgs& args, const phrases::TagPhraseList& list, uint16_t n);

// The same for a phrase given as its stored bytes (DecodePhrase in the
// record's mode).
void PlacePhraseText(const PlacementArgs& args, std::string_view phrase);

// A quick bound that places nothing: in Unicode mode, where a placement
// breaks a long word rather than cut it, true when the phrase (its stored
// bytes) holds more printable ASCII characters, blanks, digits and the
// format codes' ~ and ^ not counted, than the rows of its area have cells,
// so that placing it could only find it too large. False says nothing.
bool CertainlyTooLarge(const PlacementArgs& args, std::string_view phrase);

// The same for a phrase given as glyphs: what the placement does with text
// that is not CP437 (tests and fuzzing reach it with decoded UTF-8). The
// 7-bit set makes the phrase ASCII first (SevenBitGlyphs), in both modes.
void PlacePhraseGlyphs(const PlacementArgs& args, std::span<const Glyph> phrase);

}  // namespace pelko::sig
