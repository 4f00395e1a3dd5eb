#include "platform/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/link_rule.h"

namespace pelko::platform {

namespace {

Status NotRegular(std::string_view name, mode_t mode) {
  return NotRegularFile(name, S_ISDIR(mode));
}

// The failure of an open or stat of target: by its kind when something that
// is no regular file is there (a socket cannot be opened at all, ENXIO).
Status OpenFailure(std::string_view name, const std::string& target, int error) {
  struct stat st;
  if (error != ENOENT && error != ENOTDIR && stat(target.c_str(), &st) == 0 &&
      !S_ISREG(st.st_mode)) {
    return NotRegular(name, st.st_mode);
  }
  return Status::OfError(name, error);
}

}  // namespace

Status NotRegularFile(std::string_view name, bool directory) {
  if (directory) return PosixError(name, EISDIR);
  return Status::Failed(EINVAL, std::string(name) + ": not a regular file");
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      plan_(std::exchange(other.plan_, nullptr)),
      planned_file_(std::move(other.planned_file_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    plan_ = std::exchange(other.plan_, nullptr);
    planned_file_ = std::move(other.planned_file_);
  }
  return *this;
}

void FileHandle::PlanFaults(const FaultPlan* plan, std::string_view file) {
  plan_ = plan;
  planned_file_ = plan == nullptr ? std::string() : std::string(file);
}

FileHandle::~FileHandle() {
  Close();
}

int FileHandle::Close() {
  if (fd_ < 0) return 0;
  const int result = close(std::exchange(fd_, -1));
  // A planned failure still closes: a close that fails has let the file go.
  if (const int planned = PlannedError(HostCall::kClose); planned != 0) return planned;
  return result == 0 ? 0 : errno;
}

Status OpenRegularFile(std::string_view path, FileAccess access, OpenedFile& file,
                       std::string_view name, const FaultPlan* faults) {
  if (name.empty()) name = path;
  file = OpenedFile{};
  std::string target;
  const Status followed = FollowLinks(name, std::string(path), target);
  if (!followed.ok()) return followed;
  // Non-blocking, so that a FIFO or device put under the name cannot hang
  // the open; anything but a regular file is refused right after. No link is
  // followed past the rule's look at the chain: one put there since fails.
  const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
  int fd = open(target.c_str(), (access == FileAccess::kRead ? O_RDONLY : O_RDWR) | flags);
  file.readable = true;
  if (fd < 0 && errno == EACCES && access == FileAccess::kUpdate) {
    fd = open(target.c_str(), O_WRONLY | flags);
    file.readable = false;
  }
  if (fd < 0) return OpenFailure(name, target, errno);
  FileHandle handle(fd);
  struct stat st;
  if (fstat(fd, &st) != 0) return PosixError(name, errno);
  if (!S_ISREG(st.st_mode)) return NotRegular(name, st.st_mode);
  file.handle = std::move(handle);
  file.handle.PlanFaults(faults, path);
  file.size = st.st_size;
  return Status::Ok();
}

Status CheckRegularFile(std::string_view path) {
  std::string target;
  const Status followed = FollowLinks(path, std::string(path), target);
  if (!followed.ok()) return followed;
  struct stat st;
  // stat, not open: opening a FIFO may wait, opening a device may act.
  if (stat(target.c_str(), &st) != 0) return Status::OfError(path, errno);
  if (!S_ISREG(st.st_mode)) return NotRegular(path, st.st_mode);
  return Status::Ok();
}

Creation CreateFileIfMissing(std::string_view path) {
  if (path.empty()) return Creation::kLeftAlone;
  const std::string name(path);
  struct stat st;
  if (lstat(name.c_str(), &st) == 0) return Creation::kExisted;
  // O_EXCL: a file or link that appeared since the look is never truncated
  // nor written through.
  const FileHandle made(
      open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
  if (!made.is_open()) return errno == EEXIST ? Creation::kExisted : Creation::kLeftAlone;
  return Creation::kCreated;
}

void RemoveEmptyFile(std::string_view path) {
  const std::string name(path);
  struct stat st;
  if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
    unlink(name.c_str());
  }
}

int ReadExactlyAt(const FileHandle& file, int64_t at, std::span<char> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = pread(file.fd(), bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    at += n;
  }
  return 0;
}

int WriteAllAt(const FileHandle& file, int64_t at, std::string_view bytes) {
  if (const int planned = file.PlannedError(HostCall::kWrite); planned != 0) return planned;
  while (!bytes.empty()) {
    const ssize_t n = pwrite(file.fd(), bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int TruncateFile(const FileHandle& file, int64_t size) {
  if (const int planned = file.PlannedError(HostCall::kTruncate); planned != 0) return planned;
  return ftruncate(file.fd(), size) == 0 ? 0 : errno;
}

int SyncFile(const FileHandle& file) {
  if (const int planned = file.PlannedError(HostCall::kSync); planned != 0) return planned;
  return fsync(file.fd()) == 0 ? 0 : errno;
}

}  // namespace pelko::platform
