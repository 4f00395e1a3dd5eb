// A string of at most N single-byte characters (code page 437), as the
// configuration record and the screen library keep them.
//
// Like the fixed records it models, a ShortString always owns all N character
// bytes; only the first size() are meaningful. Bytes beyond the length keep
// whatever they held, so a record decoded and encoded again is byte for byte
// the same. The file form is the length byte followed by the N bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelko {

template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "a ShortString holds 1 to 255 characters");

 public:
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kFileSize = N + 1;

  ShortString() { bytes_.fill(0); }
  // Takes the first N characters of text.
  ShortString(std::string_view text) {  // NOLINT: implicit on purpose, like a literal
    Assign(text);
    std::fill(bytes_.begin() + length_, bytes_.end(), 0);
  }
  template <std::size_t M>
  explicit ShortString(const ShortString<M>& other) : ShortString(other.view()) {}

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // 0-based access to the meaningful characters (and, through SetLength, to the rest).
  uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  uint8_t operator[](std::size_t i) const { return bytes_[i]; }

  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()), length_);
  }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT: reads like the text it is

  // Replaces the text with the first N characters of text; bytes past them stay.
  void Assign(std::string_view text) {
    length_ = static_cast<uint8_t>(std::min(text.size(), N));
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), length_, bytes_.begin());
  }
  // Appends one character; a full string drops it. Returns whether it was kept.
  bool Append(uint8_t c) {
    if (length_ >= N) return false;
    bytes_[length_++] = c;
    return true;
  }
  void Append(std::string_view text) {
    for (char c : text) Append(static_cast<uint8_t>(c));
  }
  // Sets the length (at most N) without touching the bytes: a longer string
  // exposes whatever the buffer holds there, as the record form does.
  void SetLength(std::size_t n) { length_ = static_cast<uint8_t>(std::min(n, N)); }
  // Sets the length and fills any newly exposed position with fill.
  void Resize(std::size_t n, uint8_t fill = ' ') {
    n = std::min(n, N);
    for (std::size_t i = length_; i < n; ++i) bytes_[i] = fill;
    length_ = static_cast<uint8_t>(n);
  }
  void clear() { length_ = 0; }

  // The file form: length byte, then all N bytes. out must hold kFileSize bytes.
  void Encode(uint8_t* out) const {
    out[0] = length_;
    std::copy(bytes_.begin(), bytes_.end(), out + 1);
  }
  // Reads the file form; a length byte above N is read as N.
  static ShortString Decode(const uint8_t* in) {
    ShortString s;
    std::copy_n(in + 1, N, s.bytes_.begin());
    s.length_ = static_cast<uint8_t>(std::min<std::size_t>(in[0], N));
    return s;
  }

  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<uint8_t, N> bytes_;
  uint8_t length_ = 0;
};

}  // namespace pelko
