#include "terminal/terminal_program.h"

#include <unistd.h>

#include <iostream>
#include <new>
#include <sstream>

#include "base/status.h"
#include "platform/open_file.h"

namespace pelko::terminal {

int RunOnTerminal(const TerminalOptions& terminal, int argc, char** argv, const ProgramBody& body) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TerminalDisplay display(terminal);
  std::ostringstream out;
  std::ostringstream err;
  int status = 0;
  try {
    status = body(args, display, out, err);
  } catch (const std::bad_alloc&) {
    err << terminal.program_name << ": out of memory\n";
    status = kOutOfMemoryStatus;
  } catch (const NoTerminalError& failure) {
    err << terminal.program_name << ": no terminal: " << failure.what() << "\n";
    status = kNoTerminalStatus;
  }
  display.Close();
  // Standard output may be the terminal the screen was on, or what a
  // signature command gives the reader: a write that failed is a failure.
  std::cout.flush();
  if (int error = platform::WriteAll(STDOUT_FILENO, out.str()); error != 0) {
    err << terminal.program_name << ": " << ErrorText("standard output", error) << "\n";
    if (status == 0) status = kOutputFailedStatus;
  }
  std::cerr << err.str();
  return status;
}

}  // namespace pelko::terminal
