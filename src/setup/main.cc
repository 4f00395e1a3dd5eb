// pelko-setup: edits a configuration file in a menu-driven screen.
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal_display.h"
#include "setup/setup_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pelko::platform::TerminalDisplay display({"pelko-setup", "", ""});
  // Messages wait until the terminal is given back, or they would be lost
  // with the screen.
  std::ostringstream err;
  int status = 0;
  try {
    status = pelko::setup::SetupMain(args, display, std::cout, err);
  } catch (const std::bad_alloc&) {
    err << "pelko-setup: out of memory\n";
    status = 203;
  }
  display.Close();
  std::cerr << err.str();
  return status;
}
