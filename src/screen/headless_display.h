// The display without a terminal: the pages in memory and a scripted queue of
// keys. Used by tests and by any run that has no terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "screen/video_model.h"

namespace pelko::screen {

// Thrown by WaitKey when the script has no key left, so that a test whose
// program waits for more keys than it was given fails instead of hanging.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script has no key left") {}
};

class HeadlessDisplay : public VideoModel {
 public:
  HeadlessDisplay() = default;
  explicit HeadlessDisplay(std::initializer_list<uint16_t> keys) { PushKeys(keys); }

  void PushKey(uint16_t key) { keys_.push_back(KeyPress{key, 0}); }
  void PushKeys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) PushKey(key);
  }
  // Each character as a typed key (its US-layout scan code and the character).
  void PushText(std::string_view text);
  // UTF-8 typed as a terminal delivers it: ASCII as PushText, any other code
  // point CP437 has as that byte without a scan code, any other as a typed
  // character without a key code.
  void PushTyped(std::string_view utf8);
  std::size_t KeysLeft() const { return keys_.size(); }
  // How many times the program waited for a key.
  int KeyWaits() const { return waits_; }

  uint16_t WaitKey() override;
  KeyPress WaitKeyPress() override;

 private:
  std::deque<KeyPress> keys_;
  int waits_ = 0;
};

}  // namespace pelko::screen
