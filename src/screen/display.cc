#include "screen/display.h"

namespace pelko::screen {

uint16_t Display::WaitKey() {
  backend_.Show(*this);
  for (;;) {
    const KeyPress press = backend_.NextKey(*this);
    // Code 0 with a character is a typed character CP437 lacks: not a key.
    if (press.code != 0 || press.text == 0) return press.code;
  }
}

KeyPress Display::WaitKeyPress() {
  backend_.Show(*this);
  return backend_.NextKey(*this);
}

}  // namespace pelko::screen
