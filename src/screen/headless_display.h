// The display without a terminal: the pages in memory and a scripted queue of
// keys. Used by tests and by any run that has no terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "screen/display.h"

namespace pelko::screen {

// Thrown by the key wait when the script has no key left, so that a test
// whose program waits for more keys than it was given fails instead of hanging.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script has no key left") {}
};

// The backend of a scripted run: the keys come from a queue, and the shown
// page goes nowhere. A test that looks at the screen at each wait, or answers
// some itself, overrides Show or NextKey.
class KeyScript : public DisplayBackend {
 public:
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

  void Show(const VideoModel& model) override;
  KeyPress NextKey(const VideoModel& model) override;
  ClusterRules Widths() const override { return widths; }

  // The widths of the terminal a test stands for.
  ClusterRules widths;

 private:
  std::deque<KeyPress> keys_;
  int waits_ = 0;
};

// A display over its own key script. The script is the first base, so that
// it is made before the display that holds it.
class HeadlessDisplay : public KeyScript, public Display {
 public:
  HeadlessDisplay() : Display(static_cast<KeyScript&>(*this)) {}
  explicit HeadlessDisplay(std::initializer_list<uint16_t> keys) : HeadlessDisplay() {
    PushKeys(keys);
  }
  // A copy has the script and the pages as they are, and a backend of its own.
  HeadlessDisplay(const HeadlessDisplay& other) : HeadlessDisplay() { *this = other; }
  HeadlessDisplay& operator=(const HeadlessDisplay& other) {
    KeyScript::operator=(other);
    VideoModel::operator=(other);
    return *this;
  }
};

}  // namespace pelko::screen
