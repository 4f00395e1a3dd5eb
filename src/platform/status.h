// The outcome of an operation on the host: success, or the system's error
// number with a text that names what failed.
#pragma once

#include <string>
#include <utility>

namespace pelko {

struct Status {
  int error = 0;        // errno-style number; 0 is success
  std::string message;  // "name: system error text" when error != 0

  bool ok() const { return error == 0; }
  static Status Ok() { return Status{}; }
  static Status Error(int error, std::string message) { return Status{error, std::move(message)}; }
};

// How a loader found its file: read, not there, or there but unreadable or damaged.
enum class LoadStatus { kRead, kMissing, kDamaged };

}  // namespace pelko
