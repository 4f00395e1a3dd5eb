// The 7-bit set in Unicode mode: the phrase and the tag-line made ASCII
// glyph by glyph, text that code page 437 can hold exactly as in PC mode.
#pragma once

#include <span>
#include <vector>

#include "base/glyph.h"
#include "config/config_record.h"

namespace pelko::sig {

// Appends what one glyph becomes in the 7-bit set. A glyph that has a CP437
// code becomes the glyph of that code's SevenBitMap entry (a code below 128
// stays), as in PC mode. Any other becomes its letters without their accents
// (its canonical decomposition with the marks stripped: ő becomes o) when
// those are all ASCII, else '?'. A continuation position appends nothing.
void AppendSevenBitGlyphs(std::vector<Glyph>& out, const Glyph& g,
                          const config::ConfigRecord& record);

// The same for every glyph of a text.
std::vector<Glyph> SevenBitGlyphs(std::span<const Glyph> text, const config::ConfigRecord& record);

}  // namespace pelko::sig
