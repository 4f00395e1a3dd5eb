#include "screen/headless_display.h"

#include <utf8proc.h>

#include "base/cp437.h"
#include "screen/keys.h"

namespace pelko::screen {

void HeadlessDisplay::PushText(std::string_view text) {
  for (char c : text) PushKey(CharKey(static_cast<uint8_t>(c)));
}

void HeadlessDisplay::PushTyped(std::string_view utf8) {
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

uint16_t HeadlessDisplay::WaitKey() {
  ++waits_;
  for (;;) {
    if (keys_.empty()) throw KeysExhausted();
    KeyPress press = keys_.front();
    keys_.pop_front();
    // Code 0 with a character is a typed character CP437 lacks: not a key.
    if (press.code != 0 || press.text == 0) return press.code;
  }
}

KeyPress HeadlessDisplay::WaitKeyPress() {
  // A key code goes through WaitKey, so that a display built on this one
  // that watches WaitKey sees every key.
  if (keys_.empty() || keys_.front().code != 0 || keys_.front().text == 0) {
    return KeyPress{WaitKey(), 0};
  }
  ++waits_;
  KeyPress press = keys_.front();
  keys_.pop_front();
  return press;
}

}  // namespace pelko::screen
