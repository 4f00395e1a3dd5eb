// The display on a real terminal, through ncursesw. The pages live in memory
// (VideoModel); the shown page is rendered when the program waits for a key,
// so the terminal receives only what changed since the last wait.
//
// The terminal is opened at the first key wait, not before: messages written
// before the screen is taken over need no terminal, and a run that never
// waits for a key never touches one.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "screen/video_model.h"

namespace pelko::terminal {

struct TerminalOptions {
  std::string program_name;  // for the frame's one-line messages on standard error
  // The terminal device to use; empty means standard input and output when
  // they are a terminal, else the controlling terminal (/dev/tty).
  std::string device;
  // TERM to use; empty means the environment's.
  std::string term;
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

class TerminalDisplay : public screen::VideoModel {
 public:
  explicit TerminalDisplay(TerminalOptions options);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  // Renders the shown page and waits for a key. A resize is absorbed (the
  // page is drawn again and the wait goes on). When there is no terminal it
  // throws NoTerminalError, having taken nothing. When a signal that ends
  // programs arrives, or the terminal is gone, the terminal is given back and
  // the process ends with 128 + the signal's number (a lost terminal counts
  // as a hang-up).
  uint16_t WaitKey() override;
  // As WaitKey, and a typed character that CP437 lacks comes as well.
  screen::KeyPress WaitKeyPress() override;

  // Sends what changed on the shown page since the last render, without
  // waiting; opens the terminal as WaitKey does. For measuring output.
  void Render();

  // Gives the terminal back (the user's screen, cursor and modes) if it was
  // taken. Safe to call more than once; the destructor calls it too.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelko::terminal
