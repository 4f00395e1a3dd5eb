// The signals that end a program (SIGTERM, SIGHUP, SIGINT, SIGQUIT) while it
// holds the terminal. Their handlers only record the signal; the key wait,
// the only place a program waits, sees it, gives the terminal back and ends
// the process with status 128 + the signal's number.
#pragma once

#include <signal.h>

#include <array>

namespace pelko::terminal {

// Installs the recording handlers for as long as it lives and puts back the
// ones it found. A signal found ignored stays ignored. Handlers are installed without SA_RESTART,
// so that a blocked read returns when a signal arrives.
class SignalGuard {
 public:
  SignalGuard();
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // The number of the signal recorded since installation, or 0.
  static int Pending();

 private:
  std::array<struct sigaction, 4> previous_{};
};

}  // namespace pelko::terminal
