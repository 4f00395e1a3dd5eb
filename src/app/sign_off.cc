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

// The length of the block of own the open file ends with; 0 when none or
// the end cannot be read.
std::size_t OwnBlockLength(const platform::OpenedFile& file, std::span<const OwnBlock> own) {
  if (own.empty() || !file.readable) return 0;
  std::string tail(static_cast<std::size_t>(
                       std::min<int64_t>(file.size, static_cast<int64_t>(LongestOwnBlock(own)))),
                   '\0');
  if (platform::ReadExactlyAt(file.handle, file.size - static_cast<int64_t>(tail.size()), tail) !=
      0) {
    return 0;
  }
  return OwnBlockAtEnd(tail, own);
}

}  // namespace

bool EndsWithOwnBlock(const platform::FilePath& reply_path, std::span<const OwnBlock> own) {
  platform::OpenedFile file;
  if (!platform::OpenRegularFile(reply_path.view(), platform::FileAccess::kRead, file).ok()) {
    return false;
  }
  return OwnBlockLength(file, own) > 0;
}

Status AppendSigBlock(const platform::FilePath& reply_path, config::TextMode mode, bool cut_line,
                      std::span<const std::span<const Glyph>> lines, std::span<const OwnBlock> own,
                      std::string* written, const platform::FaultPlan* faults) {
  // Read access too: the end of the file is searched for the mark. A reply
  // the user may only append to is signed without that search.
  platform::OpenedFile file;
  const Status opened =
      platform::OpenRegularFile(reply_path.view(), platform::FileAccess::kUpdate, file, {}, faults);
  if (!opened.ok()) return opened;
  const platform::FileHandle& handle = file.handle;

  const int64_t size = file.size;
  const std::size_t replaced = OwnBlockLength(file, own);
  const int64_t window = replaced > 0 ? static_cast<int64_t>(replaced)
                                      : std::min<int64_t>(size, static_cast<int64_t>(kMarkWindow));
  std::string tail(static_cast<std::size_t>(window), '\0');
  // A tail that cannot be read holds no mark to cut at. In Unicode mode byte
  // 26 is text: the block goes after the reply's last byte.
  if ((replaced == 0 && mode == config::TextMode::kUnicode) || !file.readable ||
      platform::ReadExactlyAt(handle, size - window, tail) != 0) {
    tail.clear();
  }
  // Our own block is cut whole; otherwise the cut is at the first mark.
  const std::size_t mark = replaced > 0 ? 0 : tail.find(kEndOfFileMark);
  const int64_t start =
      tail.empty() || mark == std::string::npos ? size : size - window + static_cast<int64_t>(mark);
  // What the cut removes, kept to put the file back after a failure.
  const std::string removed = start == size ? std::string() : tail.substr(mark);
  const std::string reply_end = ReplyEnd(handle, start);
  // A block is a few kilobytes at most: built whole, then written.
  const std::string text = SignOffText(mode, reply_end, cut_line, lines);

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
  if (written != nullptr) *written = text.substr(ChooseSignOffEnds(mode, reply_end).mend.size());
  return Status::Ok();
}

}  // namespace pelko::app
