#include "screen/headless_display.h"

#include <utf8proc.h>

#include "base/cp437.h"
#include "screen/keys.h"

namespace pelko::screen {

void KeyScript::PushText(std::string_view text) {
  for (char c : text) PushKey(CharKey(static_cast<uint8_t>(c)));
}

void KeyScript::PushTyped(std::string_view utf8) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  while (left > 0) {
    utf8proc_int32_t u = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &u);
    if (n <= 0) {
      n = 1;
      u = 0xFFFD;
    }
    p += n;
    left -= n;
    const auto c = static_cast<char32_t>(u);
    // ASCII has its key's scan code; a glyph CP437 draws (♪ of 13, ← of
    // 27) comes without one, as from the terminal, so it is never Enter or Esc.
    const int byte = UnicodeToCp437(c);
    if (c < 0x80) {
      PushKey(CharKey(static_cast<uint8_t>(c)));
    } else if (byte >= 0) {
      PushKey(KeyCode(0, static_cast<uint8_t>(byte)));
    } else {
      keys_.push_back(KeyPress{0, c});
    }
  }
}

void KeyScript::Show(const VideoModel&) {
  ++waits_;
}

KeyPress KeyScript::NextKey(const VideoModel&) {
  if (keys_.empty()) throw KeysExhausted();
  const KeyPress press = keys_.front();
  keys_.pop_front();
  return press;
}

}  // namespace pelko::screen
