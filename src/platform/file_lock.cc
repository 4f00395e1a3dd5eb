#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace pelko::platform {

namespace {

// A file replaced this many times while we waited is being rewritten in a
// loop by someone else; give up rather than spin.
constexpr int kMaxAttempts = 100;

Status Failure(int error, std::string_view name) {
  return Status::OfError(name, error);
}

}  // namespace

void FileLock::Release() {
  file_.Close();  // closing the last descriptor drops the flock
}

Status LockFile(std::string_view name, FileLock& lock, const FaultPlan* faults) {
  lock.Release();
  const std::string path(name);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.is_open()) return Failure(errno, name);
    const int fd = file.fd();
    struct stat locked {};
    if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
      return NotRegularFile(name, S_ISDIR(locked.st_mode));
    }
    if (const int planned = PlannedError(faults, HostCall::kLock, name); planned != 0) {
      return Failure(planned, name);
    }
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      return Failure(errno, name);
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == locked.st_dev &&
        now.st_ino == locked.st_ino) {
      lock.file_ = std::move(file);
      return Status::Ok();
    }
    // Replaced while we waited: the handle goes, and the new file is locked.
  }
  return Failure(EAGAIN, name);
}

Status WriteInPlace(const FileLock& lock, std::string_view name, int64_t at, std::string_view bytes,
                    const FaultPlan* faults) {
  if (!lock.held()) return Failure(EBADF, name);
  OpenedFile file;
  const Status opened = OpenRegularFile(name, FileAccess::kUpdate, file, name, faults);
  if (!opened.ok()) return opened;
  struct stat locked {};
  struct stat writing {};
  if (::fstat(lock.file_.fd(), &locked) != 0 || ::fstat(file.handle.fd(), &writing) != 0 ||
      locked.st_dev != writing.st_dev || locked.st_ino != writing.st_ino) {
    return Failure(ESTALE, name);
  }
  if (const int error = WriteAllAt(file.handle, at, bytes); error != 0) return Failure(error, name);
  // Unflushed by design, the bytes are the file's now or lost as a crash
  // would lose them: a close that fails says no more, and a rewrite after it
  // that failed too would leave the new bytes under a message that they
  // were not written.
  file.handle.Close();
  return Status::Ok();
}

}  // namespace pelko::platform
