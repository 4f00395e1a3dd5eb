#include "base/strings.h"

namespace pelko {

ShortString<255> Spaces(uint8_t n) {
  ShortString<255> s;
  s.Resize(n, ' ');
  return s;
}

ShortString<255> TwoDigits(uint8_t n) {
  ShortString<255> s;
  s.Append(static_cast<uint8_t>('0' + n / 10));
  s.Append(static_cast<uint8_t>('0' + n % 10));
  return s;
}

std::string CollapseBlanks(std::string_view text) {
  std::string collapsed;
  collapsed.reserve(text.size());
  bool blank = false;  // blanks passed since the last other character
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !collapsed.empty()) collapsed += ' ';
    blank = false;
    collapsed += c;
  }
  return collapsed;
}

std::string PrintableText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

}  // namespace pelko
