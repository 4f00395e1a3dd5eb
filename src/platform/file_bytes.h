// The bytes of a file read whole, in a buffer that is never zero-filled: a
// large one is mapped with its pages made present in one call (from 1 MiB
// on, in huge pages where the kernel gives them), since faulting in a
// tag-phrase file page by page and clearing it before the read overwrites it
// cost a signature command about as much as the rest of its work.
#pragma once

#include <cstddef>
#include <string_view>

namespace pelko::platform {

class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes() { Release(); }
  FileBytes(FileBytes&& other) noexcept { *this = static_cast<FileBytes&&>(other); }
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // A copy of bytes.
  static FileBytes Copy(std::string_view bytes);

  // Where to write, after Reserve.
  char* data() { return data_; }
  // Never null, not even when empty, as a string's: the C library's
  // searches take no null pointer, whatever the length.
  const char* data() const { return data_ != nullptr ? data_ : ""; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data(), size_}; }

  // Room for at least capacity bytes, the first size() kept; what lies past
  // them is unset.
  void Reserve(std::size_t capacity);
  // Size n within the capacity (Reserve first); the bytes past the old size
  // are whatever the caller wrote there.
  void SetSize(std::size_t n) { size_ = n; }
  void Append(const char* bytes, std::size_t n);
  void Clear() { Release(); }

 private:
  void Release();

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool mapped_ = false;
};

}  // namespace pelko::platform
