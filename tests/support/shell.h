// Running sh command lines from tests: quoting for sh, and a command's
// standard output and exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace pelko::test_support {

// The text single-quoted for sh.
inline std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

struct CommandResult {
  int status = -1;     // the exit status, or -1 when the command did not exit
  std::string output;  // standard output (and whatever the command redirects there)
};

// Runs a sh command line and waits for it.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

// Standard output of a sh command line.
inline std::string RunShellCommand(const std::string& command) {
  return RunCommand(command).output;
}

}  // namespace pelko::test_support
