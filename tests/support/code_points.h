// The code points of UTF-8 text, for tests that look at what a glyph or a
// terminal's cell holds.
#pragma once

#include <utf8proc.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pelko::test_support {

// The code points of utf8 up to its first byte that starts none.
inline std::u32string CodePointsOf(std::string_view utf8) {
  std::u32string points;
  for (std::size_t at = 0; at < utf8.size();) {
    utf8proc_int32_t u = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + at),
                         static_cast<utf8proc_ssize_t>(utf8.size() - at), &u);
    if (n <= 0) break;
    points += static_cast<char32_t>(u);
    at += static_cast<std::size_t>(n);
  }
  return points;
}

}  // namespace pelko::test_support
