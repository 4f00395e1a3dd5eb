// The small string functions both programs share. Upper-casing changes only
// the letters a to z; every other code, 128 to 255 included, stays.
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace pelko {

constexpr uint8_t UpcaseChar(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

template <std::size_t N>
void UpcaseString(ShortString<N>& text) {
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = UpcaseChar(text[i]);
}

template <std::size_t N>
ShortString<N> UpcasedCopy(const ShortString<N>& text) {
  ShortString<N> copy = text;
  UpcaseString(copy);
  return copy;
}

// n blanks; 0 gives the empty string.
ShortString<255> Spaces(uint8_t n);

// Two decimal digits, a leading 0 below 10. Numbers above 99 keep the rule
// digit by digit (the tens digit then runs past '9'), as the set-up never passes them.
ShortString<255> TwoDigits(uint8_t n);

}  // namespace pelko
