#include "terminal/terminal_cell_text.h"

#include <utf8proc.h>

#include <string_view>

#include "base/code_points.h"
#include "base/cp437.h"

namespace pelko::platform {

int CellText(const Glyph& g, wchar_t* out, int max) {
  int count = 0;
  const std::string_view utf8 = g.Utf8();
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0 && count < max) {
    utf8proc_int32_t u = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &u);
    if (n <= 0) break;  // a glyph holds valid UTF-8; stop rather than guess
    p += n;
    left -= n;
    auto c = static_cast<char32_t>(u);
    if (IsControlCharacter(c)) {
      if (count > 0) continue;
      c = c < 0x20 || c == 0x7F ? Cp437ToUnicode(static_cast<uint8_t>(c)) : kReplacementCharacter;
      if (IsControlCharacter(c)) c = ' ';
    }
    out[count++] = static_cast<wchar_t>(c);
  }
  if (count == 0 && !g.IsContinuation()) out[count++] = L' ';
  out[count] = L'\0';
  return count;
}

}  // namespace pelko::platform
