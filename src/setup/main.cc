// pelko-setup: edits a configuration file in a menu-driven screen.
#include <string>
#include <vector>

#include "setup/setup_main.h"
#include "terminal/terminal_program.h"

int main(int argc, char** argv) {
  return pelko::terminal::RunOnTerminal(
      {"pelko-setup", "", ""}, argc, argv,
      [](const std::vector<std::string>& args, pelko::screen::Display& display, pelko::TextOut& out,
         pelko::TextOut& err) { return pelko::setup::SetupMain(args, display, out, err); });
}
