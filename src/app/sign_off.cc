#include "app/sign_off.h"

#include <algorithm>
#include <cstring>

#include "app/block_text.h"
#include "platform/open_file.h"

namespace pelko::app {

namespace {

// Collects the appended text and writes it whenever the buffer is full.
// After a failure it keeps the error and writes nothing more.
class AppendBuffer {
 public:
  AppendBuffer(const platform::FileHandle& file, int64_t at) : file_(file), at_(at) {}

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
    if (error_ == 0 && used_ > 0) {
      error_ = platform::WriteAllAt(file_, at_, std::string_view(buffer_, used_));
      at_ += static_cast<int64_t>(used_);
    }
    used_ = 0;
  }
  int error() const { return error_; }

 private:
  const platform::FileHandle& file_;
  int64_t at_;
  char buffer_[kAppendBufferSize];
  std::size_t used_ = 0;
  int error_ = 0;
};

// The last bytes (up to two) before `end`, which the line-end mend looks at.
// Bytes that cannot be read give nothing, and so no mend.
std::string ReplyEnd(const platform::FileHandle& file, int64_t end) {
  std::string bytes(static_cast<std::size_t>(std::min<int64_t>(end, 2)), '\0');
  if (platform::ReadExactlyAt(file, end - static_cast<int64_t>(bytes.size()), bytes) != 0) {
    bytes.clear();
  }
  return bytes;
}

}  // namespace

Status AppendSigBlock(const platform::FilePath& reply_path, config::TextMode mode, bool cut_line,
                      std::span<const std::span<const Glyph>> lines,
                      const platform::FaultPlan* faults) {
  // Read access too: the end of the file is searched for the mark. A reply
  // the user may only append to is signed without that search.
  platform::OpenedFile file;
  const Status opened =
      platform::OpenRegularFile(reply_path.view(), platform::FileAccess::kUpdate, file, {}, faults);
  if (!opened.ok()) return opened;
  const platform::FileHandle& handle = file.handle;

  const int64_t size = file.size;
  const int64_t window = std::min<int64_t>(size, static_cast<int64_t>(kMarkWindow));
  std::string tail(static_cast<std::size_t>(window), '\0');
  // A tail that cannot be read holds no mark to cut at. In Unicode mode byte
  // 26 is text: the block goes after the reply's last byte.
  if (mode == config::TextMode::kUnicode || !file.readable ||
      platform::ReadExactlyAt(handle, size - window, tail) != 0) {
    tail.clear();
  }
  std::size_t mark = tail.find(kEndOfFileMark);
  const int64_t start =
      mark == std::string::npos ? size : size - window + static_cast<int64_t>(mark);
  // What the cut removes, kept to put the file back after a failure.
  const std::string removed = mark == std::string::npos ? std::string() : tail.substr(mark);
  // A block is a few kilobytes at most: built whole, then written.
  const std::string text = SignOffText(mode, ReplyEnd(handle, start), cut_line, lines);

  int error = 0;
  if (start < size) error = platform::TruncateFile(handle, start);
  if (error == 0) {
    AppendBuffer out(handle, start);
    out.Put(text);
    out.Flush();
    error = out.error();
  }
  if (error == 0) error = platform::SyncFile(handle);
  if (error != 0) {
    // Best effort: the reply as it was, without a half-written block.
    if (platform::TruncateFile(handle, start) == 0 && !removed.empty()) {
      platform::WriteAllAt(handle, start, removed);
    }
    return PosixError(reply_path.view(), error);
  }
  // Flushed to the disk, the block is there: a close that fails now loses
  // nothing, and telling the user it was not appended would be false.
  file.handle.Close();
  return Status::Ok();
}

}  // namespace pelko::app
