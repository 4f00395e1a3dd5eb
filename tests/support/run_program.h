// Runs a built program of the project as a user would: in a directory of
// its own, standard input from /dev/null, standard output and error caught,
// at most 30 seconds. What the program remembers between runs stays in that
// directory too (StateHomeIn). Detached, it runs in a session of its own, as
// under setsid: no controlling terminal, /dev/tty opens nothing.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace pelko::test_support {

struct Outcome {
  bool exited = false;  // false: killed by a signal (a crash, or the time limit)
  int status = -1;
  std::string out;
  std::string err;
};

// The XDG_STATE_HOME of a program run in dir: inside it, so that no run of
// a test reaches the user's home or another test's memory.
inline std::string StateHomeIn(const TempDir& dir) {
  return dir.Path(".state");
}

inline Outcome RunProgram(const std::string& binary, const TempDir& dir,
                          const std::vector<std::string>& args, bool detached = false) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(binary)) << binary << " is not built";
  const std::string out_file = dir.Path(".out");
  const std::string err_file = dir.Path(".err");
  const std::string state_home = StateHomeIn(dir);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(120);
    if (detached && setsid() < 0) _exit(124);
    if (setenv("XDG_STATE_HOME", state_home.c_str(), 1) != 0) _exit(123);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(121);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    alarm(30);
    execv(binary.c_str(), argv.data());
    _exit(122);
  }
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  Outcome outcome;
  outcome.exited = WIFEXITED(wait_status);
  outcome.status = outcome.exited ? WEXITSTATUS(wait_status) : -1;
  outcome.out = TempDir::ReadFileBytes(out_file);
  outcome.err = TempDir::ReadFileBytes(err_file);
  fs::remove(out_file);
  fs::remove(err_file);
  return outcome;
}

inline Outcome RunPelko(const TempDir& dir, const std::vector<std::string>& args,
                        bool detached = false) {
  return RunProgram(std::string(PELKO_BINARY_DIR) + "/pelko", dir, args, detached);
}

}  // namespace pelko::test_support
