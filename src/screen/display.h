// The display and keyboard the screen library is written over: the pages of
// cells in memory (VideoModel, the truth every write acts on) and a backend,
// the one part a host supplies: where keys come from and where the shown
// page goes. The model is the same for every backend; a backend sees it only
// at a key wait, when the program has drawn what the user is to see.
//
// Two backends exist: a scripted key queue for tests and runs without a
// terminal (screen/headless_display.h) and the terminal's (terminal/).
#pragma once

#include <cstdint>

#include "base/terminal_width.h"
#include "screen/page.h"
#include "screen/video_model.h"

namespace pelko::screen {

// One key press: a PC key code, or, for a typed character that CP437 lacks,
// code 0 (no scan code, no character code) and the character in text.
struct KeyPress {
  uint16_t code = 0;
  char32_t text = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // The program is about to wait for a key: the model's shown page goes
  // wherever this backend shows it.
  virtual void Show(const VideoModel& model) = 0;
  // The next key press, waited for. The model is the one just shown, for a
  // backend that has to show it again while it waits (a resized terminal).
  virtual KeyPress NextKey(const VideoModel& model) = 0;
  // How what the page is shown on draws the clusters on which terminals
  // differ, as far as it is known: the default until it has been measured.
  virtual ClusterRules Widths() const { return {}; }
};

// The model with its backend: what the screen library draws on and reads
// keys from.
class Display : public VideoModel {
 public:
  explicit Display(DisplayBackend& backend) : backend_(backend) {}
  // A display is the one its backend serves: copy its model, not it.
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Shows the shown page and waits for a key: scan code in the high byte,
  // character code in the low. Typed characters that CP437 lacks are skipped.
  uint16_t WaitKey();
  // Shows the shown page and waits for a key or a typed character CP437
  // lacks (see KeyPress).
  KeyPress WaitKeyPress();
  // The columns text takes on the screen are those of these rules (the
  // signed block keeps the default ones).
  ClusterRules Widths() const { return backend_.Widths(); }

 private:
  DisplayBackend& backend_;
};

}  // namespace pelko::screen
