/*
 * Runs a program body with its error text gathered in a stream declared outside the try, so
 * messages written before a bad_alloc are still printed.
 */
#include "platform/terminal_program.h"

#include <iostream>
#include <new>
#include <sstream>

#include "platform/terminal_display.h"

namespace pelko::platform {

int RunOnTerminal(const std::string& program_name, int argc, char** argv, const ProgramBody& body) {
  // Skips argv[0]; argc must be at least 1.
  const std::vector<std::string> args(argv + 1, argv + argc);
  TerminalDisplay display({program_name, "", ""});
  std::ostringstream err;
  int status = 0;
  try {
    status = body(args, display, std::cout, err);
  } catch (const std::bad_alloc&) {
    err << program_name << ": out of memory\n";
    status = kOutOfMemoryStatus;
  }
  display.Close();
  std::cout.flush();
  std::cerr << err.str();
  return status;
}

}  // namespace pelko::platform
