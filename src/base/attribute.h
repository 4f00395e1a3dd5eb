// Colour attributes: a PC text attribute is one byte, its high nibble the
// background, its low nibble the foreground.
#pragma once

#include <cstdint>

namespace pelko {

// The attribute with its nibbles exchanged, as highlights and the phrase
// list's arrows are derived: background from the low three bits of the
// foreground, foreground from the whole background nibble, so that the blink
// bit becomes intensity (0x70 gives 0x07, 0x1E gives 0x61).
constexpr uint8_t ExchangeNibbles(uint8_t attribute) {
  return static_cast<uint8_t>((attribute & 0x07) << 4 | (attribute >> 4));
}

}  // namespace pelko
