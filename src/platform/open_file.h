// A regular file opened for the programs: the one way a file is opened to be
// read in pieces or written in place (the reply, the files ReadFile reads).
// The open never waits on a FIFO or a device and never takes a controlling
// terminal, refuses anything but a regular file, and follows symbolic links
// under the link rule (platform/link_rule.h). The handle closes itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/fault_plan.h"

namespace pelko::platform {

// An open file descriptor, closed when the handle goes. Move only.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int fd() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  // Closes now: 0, or the error a late write reports at the close.
  int Close();

  // The calls on this file (the services below and the close) fail as plan
  // says for file; a test's seam, none by default.
  void PlanFaults(const FaultPlan* plan, std::string_view file);
  // The error the plan gives call, or 0.
  int PlannedError(HostCall call) const {
    return platform::PlannedError(plan_, call, planned_file_);
  }

 private:
  int fd_ = -1;
  const FaultPlan* plan_ = nullptr;
  std::string planned_file_;
};

enum class FileAccess {
  kRead,
  // Read and write; write alone when the user may write the file but not
  // read it (OpenedFile::readable tells).
  kUpdate,
};

struct OpenedFile {
  FileHandle handle;
  int64_t size = 0;  // bytes, at the open
  bool readable = false;
};

// Opens the regular file at path. Missing when it, or a directory on its
// path, is not there; Failed when it cannot be opened, is a directory
// (EISDIR), is a device, FIFO or socket (EINVAL, "not a regular file") or is
// reached through a link the link rule refuses (EACCES). Messages name name
// (path when empty).
// The handle's calls fail as faults plans for path.
Status OpenRegularFile(std::string_view path, FileAccess access, OpenedFile& file,
                       std::string_view name = {}, const FaultPlan* faults = nullptr);

// What OpenRegularFile would say of path, found without opening it (so that
// no device is touched): Ok for a regular file, Missing when nothing is
// there, Failed as OpenRegularFile fails for what is not a regular file or
// is reached through a refused link.
Status CheckRegularFile(std::string_view path);

// The refusal of what is not a regular file: a directory with the system's
// text (EISDIR), any other kind (a device, a FIFO, a socket) as EINVAL, "not
// a regular file".
Status NotRegularFile(std::string_view name, bool directory);

enum class Creation {
  kExisted,   // something is there under the name (a file, a link, or not a file at all)
  kCreated,   // it was missing and is now an empty file
  kLeftAlone  // it could not be created (no such directory, no permission, no name)
};
// Creates the file empty when nothing, not even a link, is under path;
// anything there is left as it is, never truncated and never written through.
Creation CreateFileIfMissing(std::string_view path);
// Undoes CreateFileIfMissing: removes path when it is still an empty regular
// file (not a link, not one that was written meanwhile).
void RemoveEmptyFile(std::string_view path);

// The descriptor services the users of an OpenedFile need, each retried over
// interruptions; each returns 0 or the system's error number.
// Reads bytes.size() bytes at `at`; a file that ends before them gives EIO.
int ReadExactlyAt(const FileHandle& file, int64_t at, std::span<char> bytes);
int WriteAllAt(const FileHandle& file, int64_t at, std::string_view bytes);
// Writes all of bytes at the descriptor's own position (standard output, a
// file just made); errno stays the error's.
int WriteAll(int fd, std::string_view bytes);
int TruncateFile(const FileHandle& file, int64_t size);
int SyncFile(const FileHandle& file);

}  // namespace pelko::platform
