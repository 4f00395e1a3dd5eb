// Runs part of a test in a forked child, optionally as an unprivileged user:
// the tests may run as root, whom file permissions would not stop.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace pelko::testing {

// The user and group a child drops to when the tests run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

// Runs fn in a child process, as kUnprivilegedId when drop_privileges is set
// and the tests run as root; gives the child's exit code (fn's result, 0 to
// 255; 255 also when the privileges could not be dropped), or -1 when the
// child did not exit.
inline int RunInChild(bool drop_privileges, const std::function<int()>& fn) {
  pid_t child = fork();
  if (child == 0) {
    if (drop_privileges && geteuid() == 0 &&
        (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) {
      _exit(255);
    }
    _exit(fn() & 0xFF);
  }
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) return -1;
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace pelko::testing
