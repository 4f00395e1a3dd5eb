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

}  // namespace pelko
