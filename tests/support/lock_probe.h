// Whether a file's lock is held, seen from another process, as a second
// program would see it.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace pelko::test_support {

// Whether another process could take the lock of the file at once.
inline bool FreeForOthers(const std::string& name) {
  pid_t child = fork();
  if (child == 0) {
    int fd = ::open(name.c_str(), O_RDONLY);
    _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pelko::test_support
