#include "app/sign_off.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/block_text.h"

namespace pelko::app {

namespace {

Status Failure(std::string_view name, int error) {
  return Status::Failed(error, std::string(name) + ": " + std::strerror(error));
}

bool WriteAllAt(int fd, const char* data, std::size_t size, off_t& at) {
  while (size > 0) {
    ssize_t n = pwrite(fd, data, size, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

// Collects the appended text and writes it whenever the buffer is full.
// After a failure it keeps the error and writes nothing more.
class AppendBuffer {
 public:
  AppendBuffer(int fd, off_t at) : fd_(fd), at_(at) {}

  void Put(std::string_view text) {
    while (!text.empty() && error_ == 0) {
      std::size_t n = std::min(text.size(), kAppendBufferSize - used_);
      std::memcpy(buffer_ + used_, text.data(), n);
      used_ += n;
      text.remove_prefix(n);
      if (used_ == kAppendBufferSize) Flush();
    }
  }
  void Flush() {
    if (error_ == 0 && used_ > 0 && !WriteAllAt(fd_, buffer_, used_, at_)) error_ = errno;
    used_ = 0;
  }
  int error() const { return error_; }

 private:
  int fd_;
  off_t at_;
  char buffer_[kAppendBufferSize];
  std::size_t used_ = 0;
  int error_ = 0;
};

// The last bytes (up to two) before `end`, which the line-end mend looks at.
// Bytes that cannot be read give nothing, and so no mend.
std::string ReplyEnd(int fd, off_t end) {
  std::string bytes(static_cast<std::size_t>(std::min<off_t>(end, 2)), '\0');
  if (pread(fd, bytes.data(), bytes.size(), end - static_cast<off_t>(bytes.size())) !=
      static_cast<ssize_t>(bytes.size())) {
    bytes.clear();
  }
  return bytes;
}

}  // namespace

Status AppendSigBlock(std::string_view reply_name, config::TextMode mode, bool cut_line,
                      std::span<const std::span<const Glyph>> lines) {
  const std::string path(reply_name);
  // Read access too: the end of the file is searched for the mark. A reply
  // the user may only append to is signed without that search.
  const int flags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  int fd = open(path.c_str(), O_RDWR | flags);
  bool readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_WRONLY | flags);
  if (fd < 0) return Failure(reply_name, errno);
  struct stat st;
  int kind_error = 0;
  if (fstat(fd, &st) != 0) {
    kind_error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    kind_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (kind_error != 0) {
    int e = kind_error;
    close(fd);
    return Failure(reply_name, e);
  }

  const off_t size = st.st_size;
  const off_t window = std::min<off_t>(size, static_cast<off_t>(kMarkWindow));
  std::string tail(static_cast<std::size_t>(window), '\0');
  // A tail that cannot be read holds no mark to cut at. In Unicode mode byte
  // 26 is text: the block goes after the reply's last byte.
  if (mode == config::TextMode::kUnicode || !readable ||
      (window > 0 && pread(fd, tail.data(), tail.size(), size - window) != window)) {
    tail.clear();
  }
  std::size_t mark = tail.find(kEndOfFileMark);
  const off_t start = mark == std::string::npos ? size : size - window + static_cast<off_t>(mark);
  // What the cut removes, kept to put the file back after a failure.
  const std::string removed = mark == std::string::npos ? std::string() : tail.substr(mark);
  // A block is a few kilobytes at most: built whole, then written.
  const std::string text = SignOffText(mode, ReplyEnd(fd, start), cut_line, lines);

  int error = 0;
  if (start < size && ftruncate(fd, start) != 0) error = errno;
  if (error == 0) {
    AppendBuffer out(fd, start);
    out.Put(text);
    out.Flush();
    error = out.error();
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (error != 0) {
    // Best effort: the reply as it was, without a half-written block.
    if (ftruncate(fd, start) == 0 && !removed.empty()) {
      off_t at = start;
      WriteAllAt(fd, removed.data(), removed.size(), at);
    }
    close(fd);
    return Failure(reply_name, error);
  }
  if (close(fd) != 0) return Failure(reply_name, errno);
  return Status::Ok();
}

}  // namespace pelko::app
