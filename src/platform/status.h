// The outcome of an operation on the host. A read tells a file that is not
// there from one that is there but cannot be read or holds too little, as
// the loaders need; any failure carries the system's error number and a text
// that names what failed.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace pelko {

// "name: the system's text for error", the message of every failure of the host.
inline std::string ErrorText(std::string_view name, int error) {
  std::string text(name);
  text += ": ";
  text += std::strerror(error);
  return text;
}

struct Status {
  enum class Kind {
    kOk,
    kMissing,  // the file, or a directory on its path, is not there
    kFailed,   // anything else: unreadable, not a regular file, damaged, not written
  };

  Kind kind = Kind::kOk;
  int error = 0;        // errno-style number; 0 only when ok
  std::string message;  // "name: system error text" when not ok

  bool ok() const { return kind == Kind::kOk; }
  bool missing() const { return kind == Kind::kMissing; }

  static Status Ok() { return Status{}; }
  static Status Missing(int error, std::string message) {
    return Status{Kind::kMissing, error, std::move(message)};
  }
  static Status Failed(int error, std::string message) {
    return Status{Kind::kFailed, error, std::move(message)};
  }
  // The failure of error on the file called name: Missing for ENOENT and
  // ENOTDIR (it, or a directory on its path, is not there), else Failed.
  static Status OfError(std::string_view name, int error) {
    if (error == ENOENT || error == ENOTDIR) return Missing(error, ErrorText(name, error));
    return Failed(error, ErrorText(name, error));
  }
};

}  // namespace pelko
