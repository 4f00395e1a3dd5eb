// The seam through which a test makes a chosen host call of a file write
// fail: a plan, made by the test and passed down explicitly to the writes,
// names the call, the file and the error. A run without a plan (nullptr,
// every program's) makes every call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::platform {

// The host calls of the writes that a plan can make fail.
enum class HostCall {
  kLock,        // the lock of a shared file before its rewrite
  kRead,        // the read of a file's bytes
  kCreateTemp,  // the temporary file of an atomic rewrite
  kWrite,       // a write of the bytes
  kChown,       // the old owner given to the new file
  kChmod,       // the old permissions given to the new file
  kSync,        // the flush of a file to the disk
  kClose,       // the close of a written file
  kRename,      // the new file renamed over the old one
  kTruncate,    // a file cut to a length
};

struct FaultPlan {
  struct Fault {
    HostCall call;
    std::string file;  // the path the call is made for
    int error;         // the errno the call fails with
  };
  std::vector<Fault> faults;

  // The error planned for call on file, or 0: the call is made.
  int ErrorFor(HostCall call, std::string_view file) const {
    for (const Fault& fault : faults) {
      if (fault.call == call && fault.file == file) return fault.error;
    }
    return 0;
  }
};

// The error plan makes call fail with on file; 0 without a plan.
inline int PlannedError(const FaultPlan* plan, HostCall call, std::string_view file) {
  return plan == nullptr ? 0 : plan->ErrorFor(call, file);
}

}  // namespace pelko::platform
