#include "terminal/terminal_display.h"

namespace pelko::terminal {

void TerminalBackend::Show(const screen::VideoModel& model) {
  if (session_.EnsureOpen()) renderer_.Start(session_.Rules());
  renderer_.Render(model);
}

screen::KeyPress TerminalBackend::NextKey(const screen::VideoModel& model) {
  return session_.NextKey([&] { renderer_.Render(model); });
}

}  // namespace pelko::terminal
