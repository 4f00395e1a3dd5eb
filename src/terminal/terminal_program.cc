#include "terminal/terminal_program.h"

#include <iostream>
#include <new>
#include <sstream>

namespace pelko::platform {

int RunOnTerminal(const TerminalOptions& terminal, int argc, char** argv, const ProgramBody& body) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TerminalDisplay display(terminal);
  std::ostringstream err;
  int status = 0;
  try {
    status = body(args, display, std::cout, err);
  } catch (const std::bad_alloc&) {
    err << terminal.program_name << ": out of memory\n";
    status = kOutOfMemoryStatus;
  } catch (const NoTerminalError& failure) {
    err << terminal.program_name << ": no terminal: " << failure.what() << "\n";
    status = kNoTerminalStatus;
  }
  display.Close();
  std::cout.flush();
  std::cerr << err.str();
  return status;
}

}  // namespace pelko::platform
