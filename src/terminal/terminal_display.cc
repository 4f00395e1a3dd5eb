#include "terminal/terminal_display.h"

namespace pelko::terminal {

void TerminalBackend::Show(const screen::VideoModel& model) {
  if (session_.EnsureOpen()) {
    // Set up while the terminal answers the measurement Rules waits for.
    renderer_.Start();
    renderer_.UseRules(session_.Rules());
  }
  renderer_.Render(model);
}

screen::KeyPress TerminalBackend::NextKey(const screen::VideoModel& model) {
  return session_.NextKey([&] { renderer_.Render(model); });
}

}  // namespace pelko::terminal
