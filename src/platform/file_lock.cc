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

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  Release();
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the flock
  fd_ = -1;
}

Status LockFile(std::string_view name, FileLock& lock) {
  lock.Release();
  const std::string path(name);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failure(errno, name);
    struct stat locked {};
    if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
      const bool directory = S_ISDIR(locked.st_mode);
      ::close(fd);
      if (directory) return Failure(EISDIR, name);
      return Status::Failed(EINVAL, std::string(name) + ": not a regular file");
    }
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return Failure(error, name);
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == locked.st_dev &&
        now.st_ino == locked.st_ino) {
      lock.fd_ = fd;
      return Status::Ok();
    }
    ::close(fd);  // replaced while we waited: lock the new file
  }
  return Failure(EAGAIN, name);
}

}  // namespace pelko::platform
