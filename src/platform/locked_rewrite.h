// The one way a shared file that may not exist yet is changed (the
// tag-phrase file, the random pick's memory): under the lock every rewrite
// takes, the file is read as it is now, the caller's change is applied to
// those bytes and the result replaces the file atomically. Whoever changed
// the file in the meantime keeps their change, since this one is applied to
// their result.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/fault_plan.h"
#include "platform/files.h"

namespace pelko::platform {

// Given the file's bytes as they are now (empty for a file that is not
// there), the bytes it is to hold.
using FileChange = std::function<std::string(std::string_view bytes)>;

// Takes the lock, reads the file, calls change once and writes its result
// unless that equals what was read. A missing file is first made empty
// where the link rule puts it (through a symbolic link to a file not made
// yet, at the link's end), exclusively, so that of two runs one makes it and
// the other waits for its lock; it is removed again when the change leaves
// it empty or the write fails: a missing file and an empty result make
// nothing. A file that exists but cannot be locked or read is left as it
// is, and change is not called. The status is the lock's, the read's or the
// write's failure, Ok otherwise. The lock, the read and the write fail as
// faults plans for the file.
Status RewriteLocked(std::string_view name, const FileChange& change,
                     NameCase match = NameCase::kBlind, Flush flush = Flush::kToDisk,
                     const FaultPlan* faults = nullptr);

}  // namespace pelko::platform
