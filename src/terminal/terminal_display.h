// The display on a real terminal: the terminal backend joins a session (the
// terminal taken, its keys, its end) and a renderer (what it shows). The
// shown page is drawn when the program waits for a key, so the terminal
// receives only what changed since the last wait.
//
// The terminal is opened at the first key wait, not before: messages written
// before the screen is taken over need no terminal, and a run that never
// waits for a key never touches one.
#pragma once

#include "screen/display.h"
#include "terminal/terminal_renderer.h"
#include "terminal/terminal_session.h"

namespace pelko::terminal {

class TerminalBackend : public screen::DisplayBackend {
 public:
  explicit TerminalBackend(TerminalOptions options) : session_(std::move(options)) {}

  // Opens the terminal if it is not open (NoTerminalError when there is
  // none, having taken nothing) and draws the model's shown page.
  void Show(const screen::VideoModel& model) override;
  // Waits for a key or a typed character; a resize draws the model again.
  // A signal that ends programs, or the terminal gone, gives the terminal
  // back and ends the process (TerminalSession::NextKey).
  screen::KeyPress NextKey(const screen::VideoModel& model) override;
  // The terminal's, measured as it opened; the default before.
  ClusterRules Widths() const override { return session_.Rules(); }

  // Gives the terminal back if it was taken. Safe to call more than once.
  void Close() { session_.Close(); }

 private:
  TerminalSession session_;
  TerminalRenderer renderer_;
};

// A display over its own terminal backend, which is the first base so that
// it is made before the display that holds it.
class TerminalDisplay : private TerminalBackend, public screen::Display {
 public:
  explicit TerminalDisplay(TerminalOptions options)
      : TerminalBackend(std::move(options)), Display(static_cast<TerminalBackend&>(*this)) {}
  ~TerminalDisplay() override { Close(); }

  // Draws what changed on the shown page since the last frame, without
  // waiting; opens the terminal as a key wait does. For measuring output.
  void Render() { Show(*this); }
  using TerminalBackend::Close;
};

}  // namespace pelko::terminal
