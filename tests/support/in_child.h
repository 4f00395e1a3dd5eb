// Runs part of a test in a forked child, optionally as an unprivileged user:
// the tests may run as root, whom file permissions would not stop.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace pelko::test_support {

// The user and group a child drops to when the tests run as root.
inline constexpr uid_t kUnprivilegedId = 65534;

// How a child ended: its exit code (0 to 255; 255 also when the privileges
// could not be dropped), or -1 when it did not exit; and what it reported.
struct ChildRun {
  int code = -1;
  std::string report;
};

// Runs fn in a child process, as kUnprivilegedId when drop_privileges is set
// and the tests run as root. fn's result is the child's exit code; what it
// puts into its report comes back to the parent.
inline ChildRun RunInChildWithReport(bool drop_privileges,
                                     const std::function<int(std::string& report)>& fn) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (drop_privileges && geteuid() == 0 &&
        (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) {
      _exit(255);
    }
    std::string report;
    const int code = fn(report);
    for (std::size_t sent = 0; sent < report.size();) {
      const ssize_t n = write(fds[1], report.data() + sent, report.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    _exit(code & 0xFF);
  }
  close(fds[1]);
  ChildRun run;
  if (child < 0) {
    close(fds[0]);
    return run;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
    run.report.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  int wait_status = 0;
  if (waitpid(child, &wait_status, 0) != child) return run;
  run.code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return run;
}

// The same without a report: gives the child's exit code, or -1.
inline int RunInChild(bool drop_privileges, const std::function<int()>& fn) {
  return RunInChildWithReport(drop_privileges, [&fn](std::string&) { return fn(); }).code;
}

}  // namespace pelko::test_support
