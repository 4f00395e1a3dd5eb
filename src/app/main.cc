// pelko: signs a mail or news reply with a composed sig-block.
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/pelko_main.h"
#include "platform/terminal_display.h"

namespace {
// Out of memory ends the run at once with this status.
constexpr int kOutOfMemoryStatus = 203;
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pelko::platform::TerminalDisplay display({"pelko", "", ""});
  // Messages wait until the terminal is given back, or they would be lost
  // with the screen.
  std::ostringstream err;
  int status = 0;
  try {
    status = pelko::app::PelkoMain(args, display, std::cout, err);
  } catch (const std::bad_alloc&) {
    err << "pelko: out of memory\n";
    status = kOutOfMemoryStatus;
  }
  display.Close();
  std::cout.flush();
  std::cerr << err.str();
  return status;
}
