#include "terminal/terminal_program.h"

#include <unistd.h>

#include <iostream>
#include <new>
#include <sstream>

#include "base/status.h"
#include "platform/open_file.h"

namespace pelko::terminal {

namespace {

// What the body writes to standard output, held until the terminal is
// given back. A flush gives the terminal back at once and writes what is
// held, so that the body learns whether its output was delivered before it
// stores anything; a failed write fails the flush (the stream goes bad).
class HeldOutput : public std::stringbuf {
 public:
  explicit HeldOutput(TerminalDisplay& display) : display_(display) {}

  // Writes what is held; 0, or the error of the first write that failed.
  int Deliver() {
    const std::string held = str();
    str("");
    if (error_ == 0 && !held.empty()) {
      std::cout.flush();
      error_ = platform::WriteAll(STDOUT_FILENO, held);
    }
    return error_;
  }

 protected:
  int sync() override {
    display_.Close();
    return Deliver() == 0 ? 0 : -1;
  }

 private:
  TerminalDisplay& display_;
  int error_ = 0;
};

}  // namespace

int RunOnTerminal(const TerminalOptions& terminal, int argc, char** argv, const ProgramBody& body) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TerminalDisplay display(terminal);
  HeldOutput held(display);
  std::ostream out(&held);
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
  if (int error = held.Deliver(); error != 0) {
    err << terminal.program_name << ": " << ErrorText("standard output", error) << "\n";
    if (status == 0) status = kOutputFailedStatus;
  }
  std::cerr << err.str();
  return status;
}

}  // namespace pelko::terminal
