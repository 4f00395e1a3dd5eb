// pelko-setup: edits a configuration file in a menu-driven screen.
#include "setup/setup_main.h"
#include "terminal/terminal_program.h"

int main(int argc, char** argv) {
  return pelko::terminal::RunOnTerminal({"pelko-setup", "", ""}, argc, argv,
                                        pelko::setup::SetupMain);
}
