// A driver for end-to-end tests in tmux: a private tmux server per test
// (its socket in a temporary directory of its own, never the shared
// /tmp/tmux-UID; no configuration file), one session of a given size
// running a command in a directory with a given environment, keys sent as
// tmux key names or literal text, and the screen read back. Waits poll with a
// bound; the server is killed and its socket removed when the driver goes.
//
// For programs run from a shell: Shell() starts /bin/sh with a known prompt,
// RunInShell() types a command line that records the program's process id
// and exit status in files, and WaitForPrompt() sees the shell back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace pelko::test_support {

inline bool TmuxAvailable() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

struct TmuxOptions {
  std::string command;    // run by the pane's shell (sh -c); empty: the default shell
  std::string directory;  // working directory; empty: the test's
  std::vector<std::pair<std::string, std::string>> environment;
  int columns = 80;
  int rows = 25;
};

struct CursorState {
  int x = -1;
  int y = -1;
  bool visible = false;
  bool alternate_screen = false;
};

class Tmux {
 public:
  static constexpr std::string_view kPrompt = "pelko-test$ ";

  explicit Tmux(const TmuxOptions& options) : socket_(socket_directory_.Path("tmux")) {
    std::string arguments = "-f /dev/null new-session -d -s t -x " +
                            std::to_string(options.columns) + " -y " + std::to_string(options.rows);
    if (!options.directory.empty()) arguments += " -c " + ShellQuoted(options.directory);
    // The tests' state directory, named outright (a test may name its own
    // after it), so that what the programs remember between runs never
    // reaches the user's home; the build's own when the tests run without
    // CTest's environment.
    const char* state = std::getenv("XDG_STATE_HOME");
    arguments += " -e " + ShellQuoted(std::string("XDG_STATE_HOME=") +
                                      (state != nullptr ? state : PELKO_BINARY_DIR "/test-state"));
    for (const auto& [name, value] : options.environment) {
      arguments += " -e " + ShellQuoted(name + "=" + value);
    }
    if (!options.command.empty()) arguments += " " + ShellQuoted(options.command);
    Run(arguments);
    Run("set -g escape-time 0");
    Run("set -g remain-on-exit on");
  }
  // The directory then goes with the socket in it.
  ~Tmux() { Run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // A session running /bin/sh with kPrompt as its prompt.
  static TmuxOptions Shell(std::string directory,
                           std::vector<std::pair<std::string, std::string>> environment = {}) {
    TmuxOptions options;
    options.command = "env PS1=" + ShellQuoted(std::string(kPrompt)) + " /bin/sh";
    options.directory = std::move(directory);
    options.environment = std::move(environment);
    return options;
  }

  // One tmux command on this server; its standard output. The server runs
  // each pane's command with the shell that SHELL names, else the user's
  // login shell, which for a service account is nologin: so name one.
  std::string Run(const std::string& arguments) const {
    return RunShellCommand("env -u TMUX SHELL=/bin/sh tmux -S " + ShellQuoted(socket_) + " " +
                           arguments + " 2>/dev/null");
  }

  // The server's socket.
  const std::string& socket() const { return socket_; }

  // Key names as tmux knows them ("F1 S-F6 C-Left Escape Enter").
  void SendKeys(const std::string& names) const { Run("send-keys -t t " + names); }
  // Literal text, UTF-8 included.
  void SendText(std::string_view text) const { Run("send-keys -t t -l " + ShellQuoted(text)); }

  // The screen's text, trailing blanks kept; with colours, as SGR sequences.
  std::string Capture(bool colours = false) const {
    return Run(std::string("capture-pane -p -N -t t") + (colours ? " -e" : ""));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Capture());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Line(int row) const {
    std::vector<std::string> lines = Lines();
    return row >= 0 && row < static_cast<int>(lines.size()) ? lines[row] : std::string();
  }

  CursorState Cursor() const {
    std::string state =
        Run("display -p -t t '#{cursor_x},#{cursor_y},#{cursor_flag},#{alternate_on}'");
    CursorState cursor;
    int visible = 0, alternate = 0;
    if (std::sscanf(state.c_str(), "%d,%d,%d,%d", &cursor.x, &cursor.y, &visible, &alternate) ==
        4) {
      cursor.visible = visible != 0;
      cursor.alternate_screen = alternate != 0;
    }
    return cursor;
  }

  // Polls until the screen shows the text (or, with present false, no longer
  // does); false after the bound.
  bool WaitForText(std::string_view text, bool present = true,
                   std::chrono::milliseconds bound = std::chrono::seconds(10)) const {
    return Poll(bound, [&] { return (Capture().find(text) != std::string::npos) == present; });
  }

  // Waits until two captures quiet apart are the same.
  bool WaitForQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(150),
                    std::chrono::milliseconds bound = std::chrono::seconds(10)) const {
    std::string last = Capture();
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(quiet);
      std::string now = Capture();
      if (now == last) return true;
      last = now;
    }
    return false;
  }

  // Types the command line at the shell prompt. The program's process id
  // goes to state_directory/pid, its exit status (128 + n after signal n)
  // to state_directory/status.
  void RunInShell(const std::string& command_line, const std::string& state_directory) {
    state_directory_ = state_directory;
    std::filesystem::remove(state_directory + "/pid");
    std::filesystem::remove(state_directory + "/status");
    std::string script =
        "echo $$ > " + ShellQuoted(state_directory + "/pid") + "; exec " + command_line;
    SendText("sh -c " + ShellQuoted(script) + "; echo $? > " +
             ShellQuoted(state_directory + "/status"));
    SendKeys("Enter");
  }

  std::optional<pid_t> ProgramPid(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    std::optional<pid_t> pid;
    Poll(bound, [&] {
      std::ifstream in(state_directory_ + "/pid");
      long value = 0;
      if (in >> value) pid = static_cast<pid_t>(value);
      return pid.has_value();
    });
    return pid;
  }

  std::optional<int> ExitStatus(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    std::optional<int> status;
    Poll(bound, [&] {
      std::ifstream in(state_directory_ + "/status");
      int value = 0;
      if (in >> value) status = value;
      return status.has_value();
    });
    return status;
  }

  // The program typed by RunInShell has ended and the shell shows its
  // prompt at the cursor, on the main screen.
  bool WaitForPrompt(std::chrono::milliseconds bound = std::chrono::seconds(10)) const {
    return Poll(bound, [&] {
      if (!std::filesystem::exists(state_directory_ + "/status")) return false;
      CursorState cursor = Cursor();
      if (cursor.alternate_screen || cursor.x != static_cast<int>(kPrompt.size())) return false;
      std::string line = Line(cursor.y);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      std::string_view prompt = kPrompt;
      prompt.remove_suffix(1);  // its trailing blank
      return line == prompt;
    });
  }

 private:
  template <typename Condition>
  static bool Poll(std::chrono::milliseconds bound, Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      if (condition()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  TempDir socket_directory_;
  std::string socket_;
  std::string state_directory_;
};

}  // namespace pelko::test_support
