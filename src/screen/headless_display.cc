#include "screen/headless_display.h"

#include "screen/keys.h"

namespace pelko::screen {

void HeadlessDisplay::PushText(std::string_view text) {
  for (char c : text) PushKey(CharKey(static_cast<uint8_t>(c)));
}

uint16_t HeadlessDisplay::WaitKey() {
  ++waits_;
  if (keys_.empty()) throw KeysExhausted();
  uint16_t key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace pelko::screen
