// The frame of both programs' main(): the body runs over the terminal
// display, and what it has to say on standard error waits until the
// terminal is given back, or it would be lost with the screen.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "screen/display.h"

namespace pelko::platform {

// Out of memory ends a program at once with this status.
inline constexpr int kOutOfMemoryStatus = 203;

// args: the arguments after the program's name. Returns the exit status.
using ProgramBody =
    std::function<int(const std::vector<std::string>& args, screen::Display& display,
                      std::ostream& out, std::ostream& err)>;

// Runs body on a TerminalDisplay; std::bad_alloc escaping it ends the run
// with kOutOfMemoryStatus. The terminal is closed before the held messages
// are written to standard error.
int RunOnTerminal(const std::string& program_name, int argc, char** argv, const ProgramBody& body);

}  // namespace pelko::platform
