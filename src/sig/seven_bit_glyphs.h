// The 7-bit set's replacement of a phrase (and, in Unicode mode, of the
// tag-line), applied to the whole text before its words are split, in both
// modes: a character the map turns into a blank separates words as a typed
// blank does.
#pragma once

#include <span>
#include <vector>

#include "base/glyph.h"
#include "config/config_record.h"

namespace pelko::sig {

// Appends what one glyph becomes in the 7-bit set, in the record's mode.
// A glyph with a CP437 code becomes the glyph of that code's SevenBitMap
// entry (a code below 128 stays), once: in PC mode that is every glyph. In
// Unicode mode a letter or a mark of punctuation that people write in ASCII
// in a way of its own comes first (ß ss, æ ae, ł l, “ ", — -); any other
// glyph CP437 lacks becomes its compatibility decomposition without marks
// (ő o, ﬁ fi, … ..., full-width Ａ A) when that is all ASCII or such
// letters, else '?'. A continuation position appends nothing.
void AppendSevenBitGlyphs(std::vector<Glyph>& out, const Glyph& g,
                          const config::ConfigRecord& record);

// The same for every glyph of a text.
std::vector<Glyph> SevenBitGlyphs(std::span<const Glyph> text, const config::ConfigRecord& record);

}  // namespace pelko::sig
