#include "platform/file_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pelko::platform {
namespace {

// Below this, malloc's own heap is cheaper than a mapping of its own.
constexpr std::size_t kMappedFrom = 64 * 1024;

// From here on a buffer is asked for in huge pages where the kernel gives
// them: one fault and one clear of 2 MiB cost a tenth of faulting in its 512
// small pages (measured: 0.1 ms against 0.6-1.0 ms), which was the larger
// part of reading a full tag-phrase file before the editor's first screen.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kHugeFrom = kHugePage / 2;

// A mapping of about capacity bytes whose start is a huge page's; its length
// is in length. A tail of less than half a huge page stays in small pages,
// so that the memory taken is never much more than asked for.
void* MapHuge(std::size_t capacity, std::size_t& length) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t unit = capacity % kHugePage >= kHugeFrom ? kHugePage : page;
  length = (capacity + unit - 1) / unit * unit;
  const std::size_t span = length + kHugePage;
  void* at = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  const auto first = reinterpret_cast<std::uintptr_t>(at);
  const std::uintptr_t start = (first + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (start > first) munmap(at, start - first);
  const std::size_t after = first + span - (start + length);
  if (after > 0) munmap(reinterpret_cast<char*>(start + length), after);
  void* huge = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
  (void)madvise(huge, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  // Present in one call, as MAP_POPULATE would make them; an older kernel
  // that does not know it faults them in as the read fills them.
  (void)madvise(huge, length, MADV_POPULATE_WRITE);
#endif
  return huge;
}

}  // namespace

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    mapped_ = other.mapped_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
    other.mapped_ = false;
  }
  return *this;
}

FileBytes FileBytes::Copy(std::string_view bytes) {
  FileBytes copy;
  copy.Append(bytes.data(), bytes.size());
  return copy;
}

void FileBytes::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  char* fresh = nullptr;
  bool mapped = false;
  std::size_t length = capacity;
  if (capacity >= kHugeFrom) {
    fresh = static_cast<char*>(MapHuge(capacity, length));
    mapped = fresh != nullptr;
  } else if (capacity >= kMappedFrom) {
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
    flags |= MAP_POPULATE;
#endif
    void* at = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (at != MAP_FAILED) {
      fresh = static_cast<char*>(at);
      mapped = true;
    }
  }
  if (fresh == nullptr) {
    length = capacity;
    fresh = static_cast<char*>(std::malloc(capacity));
    if (fresh == nullptr) throw std::bad_alloc();
  }
  if (size_ > 0) std::memcpy(fresh, data_, size_);
  const std::size_t kept = size_;
  Release();
  data_ = fresh;
  size_ = kept;
  capacity_ = length;
  mapped_ = mapped;
}

void FileBytes::Append(const char* bytes, std::size_t n) {
  if (n == 0) return;
  if (size_ + n > capacity_) Reserve(std::max(size_ + n, capacity_ * 2));
  std::memcpy(data_ + size_, bytes, n);
  size_ += n;
}

void FileBytes::Release() {
  if (data_ != nullptr) {
    if (mapped_) {
      munmap(data_, capacity_);
    } else {
      std::free(data_);
    }
  }
  data_ = nullptr;
  size_ = capacity_ = 0;
  mapped_ = false;
}

}  // namespace pelko::platform
