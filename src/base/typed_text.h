// Text the user typed, as it is stored: the bytes below 32 (Tab, Ctrl-G,
// Ctrl-Z and the like) dropped. The tag-phrase file would take them as line
// or file ends or skip them on reading, and a reply should never get them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelko {

inline std::string TypedText(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (char c : typed) {
    if (static_cast<uint8_t>(c) >= 32) out += c;
  }
  return out;
}

}  // namespace pelko
