// The outcome of an operation on the host. A read tells a file that is not
// there from one that is there but cannot be read or holds too little, as
// the loaders need; any failure carries the system's error number and a text
// that names what failed. A Status cannot be dropped without a word: the
// build stops on an unused one, and a caller that means to go on whatever
// happened says so with IgnoreError().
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

class [[nodiscard]] Status {
 public:
  enum class Kind {
    kOk,
    kMissing,  // the file, or a directory on its path, is not there
    kFailed,   // anything else: unreadable, not a regular file, damaged, not written
  };

  Status() = default;

  static Status Ok() { return Status(); }
  static Status Missing(int error, std::string message) {
    return Status(Kind::kMissing, error, std::move(message));
  }
  static Status Failed(int error, std::string message) {
    return Status(Kind::kFailed, error, std::move(message));
  }
  // The failure of error on the file called name: Missing for ENOENT and
  // ENOTDIR (it, or a directory on its path, is not there), else Failed.
  static Status OfError(std::string_view name, int error) {
    if (error == ENOENT || error == ENOTDIR) return Missing(error, ErrorText(name, error));
    return Failed(error, ErrorText(name, error));
  }

  bool ok() const { return kind_ == Kind::kOk; }
  bool missing() const { return kind_ == Kind::kMissing; }
  Kind kind() const { return kind_; }
  int error() const { return error_; }  // errno-style number; 0 only when ok
  // "name: system error text" when not ok.
  const std::string& message() const { return message_; }

  // The same failure told under another message (a name the caller knows
  // in place of the one the host was given).
  Status WithMessage(std::string message) const {
    return Status(kind_, error_, std::move(message));
  }

  // The caller goes on whatever happened; the comment beside it says why.
  void IgnoreError() const {}

 private:
  Status(Kind kind, int error, std::string message)
      : kind_(kind), error_(error), message_(std::move(message)) {}

  Kind kind_ = Kind::kOk;
  int error_ = 0;
  std::string message_;
};

// The failure of a call on the file called context, by the error number the
// call left in errno (read it at once: a later call may change it).
inline Status PosixError(std::string_view context, int error) {
  return Status::Failed(error, ErrorText(context, error));
}

}  // namespace pelko
