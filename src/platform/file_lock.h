// An exclusive advisory lock on a file, so that two runs that rewrite the same
// file (two pelko runs, or pelko and pelko-setup) take turns: each reads the
// file as it is now, applies its own changes and replaces it, and the other
// then reads that result. Every rewrite of a shared file takes this lock.
//
// The lock is taken on the file itself (flock). Since a rewrite replaces the
// file by renaming a new one over it, a waiter may wake up holding the lock
// of a file that is no longer there; LockFile then locks the new one, so that
// once it returns the lock is on the file that the name names now.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/status.h"
#include "platform/fault_plan.h"
#include "platform/open_file.h"

namespace pelko::platform {

class FileLock {
 public:
  bool held() const { return file_.is_open(); }
  // Lets the lock go early (it also goes with the object).
  void Release();

 private:
  friend Status LockFile(std::string_view name, FileLock& lock, const FaultPlan* faults);

  // Writes bytes at offset `at` of the locked file itself, in place and not
  // flushed: only for a change that one sector holds, which a crash leaves as
  // it was or as it was to be, never half of each. name must lead to the
  // locked file (by the link rule, for writing); Failed, and nothing written,
  // when it does not or cannot be opened for writing, so that the caller can
  // rewrite the file whole instead.
  Status WriteInPlace(const FileLock& lock, std::string_view name, int64_t at,
                      std::string_view bytes, const FaultPlan* faults);
  friend Status WriteInPlace(const FileLock& lock, std::string_view name, int64_t at,
                             std::string_view bytes, const FaultPlan* faults);
  FileHandle file_;  // the locked file, open while the lock is held
};

// Waits for and takes the exclusive lock of the file (symbolic links are
// followed, as a rewrite follows them). Missing when there is no such file
// (nothing is held: a file that does not exist yet has nobody to share it
// with); Failed when it cannot be opened or is not a regular file. Opening
// never blocks on a FIFO or a device. The lock fails as faults plans for name.
Status LockFile(std::string_view name, FileLock& lock, const FaultPlan* faults = nullptr);

// Writes bytes at offset `at` of the locked file itself, in place and not
// flushed: only for a change that one sector holds, which a crash leaves as
// it was or as it was to be, never half of each. name must lead to the
// locked file (by the link rule, for writing); Failed, and nothing written,
// when it does not or cannot be opened for writing, so that the caller can
// rewrite the file whole instead. The write and the close fail as faults
// plans for name.
Status WriteInPlace(const FileLock& lock, std::string_view name, int64_t at, std::string_view bytes,
                    const FaultPlan* faults = nullptr);

}  // namespace pelko::platform
