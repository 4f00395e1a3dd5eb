#include "terminal/terminal_program.h"

#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/open_file.h"

namespace pelko::terminal {

namespace {

// What the body writes to standard output, held until the terminal is
// given back. A flush gives the terminal back at once and writes what is
// held, so that the body learns whether its output was delivered before it
// stores anything; a failed write fails the flush, and every later one.
class HeldOutput : public TextOut {
 public:
  explicit HeldOutput(TerminalDisplay& display) : display_(display) {}

  // Writes what is held; 0, or the error of the first write that failed.
  int Send() {
    if (error_ == 0 && !held_.empty()) {
      std::fflush(stdout);
      error_ = platform::WriteAll(STDOUT_FILENO, held_);
    }
    held_.clear();
    return error_;
  }

 protected:
  bool Write(std::string_view text) override {
    held_.append(text);
    return true;
  }
  bool Deliver() override {
    display_.Close();
    return Send() == 0;
  }

 private:
  TerminalDisplay& display_;
  std::string held_;
  int error_ = 0;
};

}  // namespace

int RunOnTerminal(const TerminalOptions& terminal, int argc, char** argv, const ProgramBody& body) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  TerminalDisplay display(terminal);
  HeldOutput held(display);
  StringOut err;
  int status = 0;
  try {
    status = body(args, display, held, err);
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
  if (int error = held.Send(); error != 0) {
    err << terminal.program_name << ": " << ErrorText("standard output", error) << "\n";
    if (status == 0) status = kOutputFailedStatus;
  }
  platform::WriteAll(STDERR_FILENO, err.str());
  return status;
}

}  // namespace pelko::terminal
