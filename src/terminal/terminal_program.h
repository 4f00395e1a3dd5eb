// The wrapper of both programs' main(): the body runs over the terminal
// display, and what it has to say on standard error waits until the
// terminal is given back, or it would be lost with the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/text_out.h"
#include "screen/display.h"
#include "terminal/terminal_display.h"

namespace pelko::terminal {

// Out of memory ends a program at once with this status.
inline constexpr int kOutOfMemoryStatus = 203;
// A program that finds no terminal to take ends with this status.
inline constexpr int kNoTerminalStatus = 1;
// What the body wrote to standard output could not be written there.
inline constexpr int kOutputFailedStatus = 1;

// args: the arguments after the program's name. Returns the exit status.
using ProgramBody = std::function<int(const std::vector<std::string>& args,
                                      screen::Display& display, TextOut& out, TextOut& err)>;

// Runs body on a TerminalDisplay of these options and returns its status.
// Failures that escape the body end the run with one line on standard error
// naming the program: std::bad_alloc with kOutOfMemoryStatus ("out of
// memory"), NoTerminalError with kNoTerminalStatus ("no terminal: " and the
// reason). What the body writes to out and err is held until the terminal
// is closed; a failed write of out to standard output gives one line and,
// when the body's status was 0, kOutputFailedStatus. A flush of out gives
// the terminal back and writes what out holds at once: out goes bad when
// that write fails, so that the body can tell whether it was delivered.
int RunOnTerminal(const TerminalOptions& terminal, int argc, char** argv, const ProgramBody& body);

}  // namespace pelko::terminal
