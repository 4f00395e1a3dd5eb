// The bytes that a typed text never gets, since the files it goes to would
// read them as the end of a line or of the file. Bytes a text already holds
// are never taken out.
#pragma once

#include <cstdint>

namespace pelko {

constexpr bool EndsLineOrFile(uint8_t byte) {
  return byte == 10 || byte == 13 || byte == 26;
}

}  // namespace pelko
