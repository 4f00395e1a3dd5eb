// One glyph: what one position of a text screen shows. It holds one grapheme
// cluster (a base character and its combining marks, in NFC) as UTF-8 in a
// fixed buffer, and the columns it takes, 1 or 2. A wide glyph (East Asian
// wide characters, emoji) is followed on a screen row by the continuation
// glyph, which marks the second column as taken.
//
// The value is 16 bytes, trivially copyable and compared as two words, so a
// screen or a line of glyphs copies and diffs as cheaply as plain data.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace pelko {

class Glyph {
 public:
  // Bytes of UTF-8 a glyph holds. A longer cluster is cut: an emoji sequence
  // joined by U+200D keeps what comes before its first joiner (👨‍👩‍👧 keeps 👨),
  // so the cut still draws as one glyph; any other keeps the code points that
  // fit whole. The cut part is lost.
  static constexpr std::size_t kMaxBytes = 15;

  // The blank (a space), what an empty position shows.
  constexpr Glyph() : bytes_{' '}, info_(Info(1, 1)) {}

  static constexpr Glyph Blank() { return Glyph(); }
  // The second column of a wide glyph: no text and no width of its own.
  static constexpr Glyph Continuation() {
    Glyph g;
    g.bytes_[0] = 0;
    g.info_ = 0;
    return g;
  }
  // The glyph of a CP437 byte: one code point of width 1 (0x00 is the blank).
  static Glyph FromCp437(uint8_t c);
  // The glyph of one code point; a surrogate or a value past U+10FFFF is U+FFFD.
  static Glyph FromCodePoint(char32_t u);
  // The glyph of the code points of one cluster, taken as given (no
  // normalisation, no check that they form one cluster; base/glyph_text.h
  // splits text into clusters). Width: that of the first code point; 2 for a
  // pair of regional indicators (a flag); 1 when the first code point has none
  // (a lone combining mark, a control character). No code points: the blank.
  static Glyph FromCodePoints(std::span<const char32_t> cluster);

  // Columns taken: 1 or 2; 0 for the continuation.
  constexpr int Width() const { return info_ >> 4; }
  constexpr bool IsWide() const { return Width() == 2; }
  constexpr bool IsContinuation() const { return info_ == 0; }
  // The first code point; 0 for the continuation.
  char32_t CodePoint() const;
  // A control character (C0, DEL or C1) as first code point. Splitting text
  // keeps each one a glyph of its own; what it means is the caller's choice.
  bool IsControl() const;
  // The UTF-8 of the cluster; empty for the continuation.
  constexpr std::string_view Utf8() const { return {bytes_.data(), Size()}; }
  void AppendTo(std::string& out) const { out.append(bytes_.data(), Size()); }

  friend constexpr bool operator==(const Glyph& a, const Glyph& b) {
    // Unused bytes are always zero, so the whole value compares.
    return std::bit_cast<std::array<uint64_t, 2>>(a) == std::bit_cast<std::array<uint64_t, 2>>(b);
  }

 private:
  friend struct GlyphBuilder;

  static constexpr uint8_t Info(int size, int width) {
    return static_cast<uint8_t>(size | (width << 4));
  }
  constexpr std::size_t Size() const { return info_ & 0x0F; }

  std::array<char, kMaxBytes> bytes_;  // UTF-8, zero past Size()
  uint8_t info_;                       // byte count (low 4 bits), width (high 4 bits)
};

static_assert(sizeof(Glyph) == 16);
static_assert(std::is_trivially_copyable_v<Glyph>);

// The CP437 byte of a glyph of one code point that the table has, else -1.
// The blank gives 0x20 (the table draws 0x00 blank as well).
int ToCp437(const Glyph& g);

namespace glyph_internal {
// The 256 glyphs of CP437, built at compile time.
extern const std::array<Glyph, 256> kCp437Glyphs;
}  // namespace glyph_internal

inline Glyph Glyph::FromCp437(uint8_t c) {
  return glyph_internal::kCp437Glyphs[c];
}

}  // namespace pelko
