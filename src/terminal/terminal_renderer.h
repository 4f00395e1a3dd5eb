// What the terminal shows: the model's shown page drawn through curses on
// the terminal a session has open. Each frame compares the page with the
// last one sent and writes only the cells that changed, each as a wide
// character, so that no byte of the page ever reaches the terminal as a
// control character.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/terminal_width.h"
#include "screen/video_model.h"

namespace pelko::terminal {

class TerminalRenderer {
 public:
  TerminalRenderer();
  ~TerminalRenderer();
  TerminalRenderer(const TerminalRenderer&) = delete;
  TerminalRenderer& operator=(const TerminalRenderer&) = delete;

  // The terminal was opened just now: its colours are set up and the next
  // frame is drawn whole.
  void Start();
  // How the terminal draws the clusters on which terminals differ.
  void UseRules(const ClusterRules& rules);
  // Sends what changed on the model's shown page since the last frame, and
  // the cursor.
  void Render(const screen::VideoModel& model);

 private:
  struct Impl;  // curses' side, kept in the source
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelko::terminal
