// The small string functions both programs share. Upper-casing changes only
// the letters a to z; every other code, 128 to 255 included, stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The longest start of UTF-8 text within max_bytes that cuts no sequence, as
// a text or a name is cut to its field in Unicode mode.
inline std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The text with every run of blanks and tabs made one blank and none at
// either end: how a phrase's words are compared and how an imported entry's
// lines are joined.
std::string CollapseBlanks(std::string_view text);
// The same in place.
void CollapseBlanksInPlace(std::string& text);

// Is every byte below 128? Eight bytes at a time.
bool IsAsciiText(std::string_view text);

// A copy of ASCII text with A to Z made a to z, eight bytes at a time.
std::string LowercasedAscii(std::string_view text);

// Eight ASCII bytes (in any order) with A to Z made a to z.
uint64_t LoweredAsciiWord(uint64_t word);

// Text from a file, which may hold any byte, as a message quotes it: every
// byte below 32 and DEL as '?', so that none reaches the terminal as a
// control character.
std::string PrintableText(std::string_view text);

}  // namespace pelko
