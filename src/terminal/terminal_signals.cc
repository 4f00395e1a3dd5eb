#include "terminal/terminal_signals.h"

namespace pelko::terminal {

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// A signal handler can reach nothing but process-wide state; this one value
// is all it writes.
volatile sig_atomic_t recorded_signal = 0;

extern "C" void RecordSignal(int number) {
  if (recorded_signal == 0) recorded_signal = number;
}

}  // namespace

SignalGuard::SignalGuard() {
  recorded_signal = 0;
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previous_[i]);
    // Ignored by whoever started the program (nohup, trap ''): left so.
    bool ignored = !(previous_[i].sa_flags & SA_SIGINFO) && previous_[i].sa_handler == SIG_IGN;
    if (!ignored) sigaction(kEndingSignals[i], &action, nullptr);
  }
}

SignalGuard::~SignalGuard() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &previous_[i], nullptr);
  }
}

int SignalGuard::Pending() {
  return recorded_signal;
}

}  // namespace pelko::terminal
