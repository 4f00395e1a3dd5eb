#include "platform/file_bytes.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pelko::platform {
namespace {

// Below this, malloc's own heap is cheaper than a mapping of its own.
constexpr std::size_t kMappedFrom = 64 * 1024;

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
  if (capacity >= kMappedFrom) {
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
    fresh = static_cast<char*>(std::malloc(capacity));
    if (fresh == nullptr) throw std::bad_alloc();
  }
  if (size_ > 0) std::memcpy(fresh, data_, size_);
  const std::size_t kept = size_;
  Release();
  data_ = fresh;
  size_ = kept;
  capacity_ = capacity;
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
