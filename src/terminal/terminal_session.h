// The terminal a display runs on, apart from what is drawn on it: which
// device and TERM it is, its opening (curses, the locale, the program's own
// signal handlers, the keys curses is taught), its input decoded into key
// presses, and its end: given back on close, and the process ended when a
// signal that ends programs arrives or the terminal is lost.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/terminal_width.h"
#include "screen/display.h"

namespace pelko::terminal {

struct TerminalOptions {
  std::string program_name;  // for the wrapper's one-line messages on standard error
  // The terminal device to use; empty means standard input and output when
  // they are a terminal, else the controlling terminal (/dev/tty).
  std::string device;
  // TERM to use; empty means the environment's.
  std::string term;
  // Called when a hang-up (the terminal lost too) or SIGTERM ends the
  // process, once the terminal is given back and before the exit: what the
  // program must still store (pelko's phrase changes). Empty: nothing.
  std::function<void()> before_hangup_exit = nullptr;
};

// The terminal could not be taken; what() is the reason. Thrown by the key
// wait so that the program's frame reports it and chooses the exit status.
class NoTerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether a display of these options could take a terminal at its first
// key wait: the device, or standard input and output when both are a
// terminal, else /dev/tty, opens as a terminal and TERM is set. Takes
// nothing; a run that may not wait for a key (pelko's option A) asks first.
bool TerminalReachable(const TerminalOptions& options);

// The longest the opening waits for the terminal's answers to the width
// measurement: a local terminal answers within a millisecond, one over a
// network within this, and a start this much later is not seen.
inline constexpr int kMeasureMs = 60;

class TerminalSession {
 public:
  explicit TerminalSession(TerminalOptions options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes the terminal if it is not taken yet, and says whether it was taken
  // now. When there is none it throws NoTerminalError, having taken nothing.
  bool EnsureOpen();

  // How the terminal draws the clusters on which terminals differ, measured
  // when it was opened: each written at the second row's start and the cursor's
  // position asked for (CSI 6n), all within kMeasureMs. A rule the terminal
  // did not answer for, or a terminal that does not take UTF-8, keeps the
  // default. The answers are read when first needed (here, the first key
  // wait or the close), so that the opening's caller sets up meanwhile.
  ClusterRules Rules() const;

  // Waits for the next key press. A resize calls redraw (the terminal is to
  // be drawn again) and the wait goes on. A signal that ends programs, or the
  // terminal gone, gives the terminal back and ends the process with 128 +
  // the signal's number (a lost terminal counts as a hang-up).
  screen::KeyPress NextKey(const std::function<void()>& redraw);

  // Gives the terminal back (the user's screen, cursor and modes) if it was
  // taken. Safe to call more than once.
  void Close();

 private:
  struct Impl;  // curses' side, kept in the source
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelko::terminal
