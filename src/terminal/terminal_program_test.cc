// The programs' wrapper: the status and the one line on standard error of each
// failure that escapes a program's body, written after what the body held.
#include "terminal/terminal_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

namespace pelko::terminal {
namespace {

// The exit status of a run and what it left on standard error.
struct Ended {
  int status = 0;
  std::string err;
};

// Runs the wrapper in this process with the single argument "one". The capture redirects the
// descriptor itself, so it also catches the wrapper's direct write to STDERR_FILENO.
Ended RunProgram(const TerminalOptions& terminal, const ProgramBody& body) {
  std::string name = terminal.program_name;
  std::string arg = "one";
  // The strings must outlive the call, since argv only points into them. The closing null is not
  // counted in the argc of 2.
  std::vector<char*> argv = {name.data(), arg.data(), nullptr};
  ::testing::internal::CaptureStderr();
  const int status = RunOnTerminal(terminal, 2, argv.data(), body);
  return {status, ::testing::internal::GetCapturedStderr()};
}

TEST(RunOnTerminalTest, EachEscapingFailureEndsWithItsStatusAndOneLine) {
  struct Case {
    const char* what;
    TerminalOptions terminal;
    bool out_of_memory;
    int status;
    // Only the beginning is compared, so the system's error text need not be spelled out in full.
    std::string line_start;
  };
  const Case cases[] = {
      {"no terminal",
       {"prog", "/nonexistent/tty", ""},
       false,
       kNoTerminalStatus,
       "prog: no terminal: /nonexistent/tty: No such file"},
      {"not a terminal",
       {"prog", "/dev/null", ""},
       false,
       1,
       "prog: no terminal: /dev/null: not a terminal\n"},
      {"out of memory",
       {"prog", "/nonexistent/tty", ""},
       true,
       kOutOfMemoryStatus,
       "prog: out of memory\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    const Ended ended =
        RunProgram(c.terminal, [&](const std::vector<std::string>& args, screen::Display& display,
                                   TextOut&, TextOut& err) {
          seen = args;
          err << "held line\n";
          // Thrown before the display is used, so the missing terminal plays no part in this case.
          if (c.out_of_memory) throw std::bad_alloc();
          // The terminal is taken only when the display is first used, so NoTerminalError comes
          // from here, after the body has already written its held line.
          display.WaitKey();
          return 0;
        });
    EXPECT_EQ(seen, std::vector<std::string>{"one"}) << c.what;
    EXPECT_EQ(ended.status, c.status) << c.what;
    const std::string held = "held line\n";
    // The line is cut off by length below, which is right only if the held text really comes
    // first.
    ASSERT_EQ(ended.err.rfind(held, 0), 0u) << c.what << ": " << ended.err;
    const std::string line = ended.err.substr(held.size());
    EXPECT_EQ(line.rfind(c.line_start, 0), 0u) << c.what << ": " << line;
    // The first newline being the last character means there is exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << c.what << ": one line";
  }
}

// The path names no terminal, yet the run succeeds because the body never touches the display.
TEST(RunOnTerminalTest, TheBodysStatusIsTheProgramsWhenNothingEscapes) {
  const Ended ended =
      RunProgram({"prog", "/nonexistent/tty", ""},
                 [](const std::vector<std::string>&, screen::Display&, TextOut&, TextOut& err) {
                   err << "said after the screen\n";
                   return 7;
                 });
  EXPECT_EQ(ended.status, 7);
  EXPECT_EQ(ended.err, "said after the screen\n");
}

// A flush of out delivers what it holds at once and tells the body whether
// that went through: standard output a full device fails it, once, and the
// wrapper's line and status follow.
TEST(RunOnTerminalTest, AFlushDeliversAtOnceAndTellsTheBodyWhetherItWentThrough) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "/dev/full" : "/dev/null");
    // The child gets its own standard output and error, leaving the test runner's untouched.
    const pid_t child = fork();
    if (child == 0) {
      const int fd = open(full ? "/dev/full" : "/dev/null", O_WRONLY);
      // Statuses 100 and 101 mark a failed setup, apart from the 0 and 7 the body can return.
      if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(100);
      const int null = open("/dev/null", O_WRONLY);
      if (null < 0 || dup2(null, STDERR_FILENO) < 0) _exit(101);
      std::string name = "prog";
      std::vector<char*> argv = {name.data(), nullptr};
      const int status = RunOnTerminal(
          {"prog", "/nonexistent/tty", ""}, 1, argv.data(),
          [](const std::vector<std::string>&, screen::Display&, TextOut& out, TextOut&) {
            out << "the block\n";
            // The 7 proves that the body itself learned of the failure. Had Flush reported
            // success, the body's 0 would have become kOutputFailedStatus, which is 1.
            return out.Flush() ? 0 : 7;
          });
      // Leaves without exit handlers or flushing stdio buffers, which the child inherited as
      // copies from the test process.
      _exit(status);
    }
    int wait_status = 0;
    ASSERT_EQ(waitpid(child, &wait_status, 0), child);
    ASSERT_TRUE(WIFEXITED(wait_status));
    EXPECT_EQ(WEXITSTATUS(wait_status), full ? 7 : 0);
  }
}

}  // namespace
}  // namespace pelko::terminal
