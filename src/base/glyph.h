// One glyph: what one position of a text screen shows, as the terminal
// counts it. It holds code points of one grapheme cluster (in NFC) as UTF-8
// in a fixed buffer, and the columns they take, 1 or 2: as a terminal gives
// each spacing code point a cell of its own, a cluster wider than two columns
// (a thumb and its skin tone, 4) is several glyphs (base/glyph_text.h). A
// wide glyph is followed on a screen row by the continuation glyph, which
// marks the second column as taken.
//
// The value is 32 bytes, trivially copyable and compared as four words, so a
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
  // Bytes of UTF-8 a glyph holds: every emoji sequence joined by U+200D fits
  // (a family of four takes 25). Text holds a longer run of code points that
  // the terminal draws in one cell as several glyphs.
  static constexpr std::size_t kMaxBytes = 31;
  static constexpr std::size_t kWords = 4;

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
  // The glyph of one code point; a surrogate or a value past U+10FFFF is U+FFFD.
  static Glyph FromCodePoint(char32_t u);
  // The glyph of code points taken as given (no normalisation, no check that
  // they belong together; base/glyph_text.h splits text into glyphs); those
  // past kMaxBytes are left out. Width: the columns the terminal gives them
  // (TerminalColumns), at least 1 and at most 2: a glyph the terminal would
  // draw in no column (a lone combining mark, a code point the C library has
  // no width for, a control character) is shown as a stand-in of one column.
  // No code points: the blank.
  static Glyph FromCodePoints(std::span<const char32_t> points);
  // The same with the width already counted (clamped to 1..2).
  static Glyph FromCodePoints(std::span<const char32_t> points, int width);

  // Columns taken: 1 or 2; 0 for the continuation.
  constexpr int Width() const { return info_ >> 5; }
  constexpr bool IsWide() const { return Width() == 2; }
  constexpr bool IsContinuation() const { return info_ == 0; }
  // The first code point; 0 for the continuation.
  char32_t CodePoint() const;
  // A control character (C0, DEL or C1) as first code point. Splitting text
  // keeps each one a glyph of its own; what it means is the caller's choice.
  bool IsControl() const;
  // The UTF-8 of the glyph; empty for the continuation.
  constexpr std::string_view Utf8() const { return {bytes_.data(), Size()}; }
  void AppendTo(std::string& out) const { out.append(bytes_.data(), Size()); }

  friend constexpr bool operator==(const Glyph& a, const Glyph& b) {
    // Unused bytes are always zero, so the whole value compares.
    return std::bit_cast<std::array<uint64_t, kWords>>(a) ==
           std::bit_cast<std::array<uint64_t, kWords>>(b);
  }

 private:
  friend struct GlyphBuilder;

  static constexpr uint8_t Info(int size, int width) {
    return static_cast<uint8_t>(size | (width << 5));
  }
  constexpr std::size_t Size() const { return info_ & 0x1F; }

  std::array<char, kMaxBytes> bytes_;  // UTF-8, zero past Size()
  uint8_t info_;                       // byte count (low 5 bits), width (high 3 bits)
};

static_assert(sizeof(Glyph) == 8 * Glyph::kWords);
static_assert(std::is_trivially_copyable_v<Glyph>);

// The CP437 byte of a glyph of one code point that the table has, else -1.
// The blank gives 0x20 (the table draws 0x00 blank as well).
int ToCp437(const Glyph& g);

namespace glyph_internal {
// The 256 glyphs of CP437, byte 0 the blank, built at compile time. Read
// through the two functions below.
extern const std::array<Glyph, 256> kCp437Glyphs;
}  // namespace glyph_internal

// The glyph a CP437 byte shows on a screen, byte 0 the blank (as a PC draws
// it); by reference, so that drawing bytes copies no glyph on its way.
inline const Glyph& Cp437ShownGlyph(uint8_t c) {
  return glyph_internal::kCp437Glyphs[c];
}

// The glyph of a CP437 byte of text: byte 0 keeps a glyph of its own (U+0000)
// instead of the blank, so that text that goes to glyphs and back to bytes
// gets every byte back, and a 0 never separates words.
inline Glyph Cp437TextGlyph(uint8_t c) {
  return c == 0 ? Glyph::FromCodePoint(U'\0') : glyph_internal::kCp437Glyphs[c];
}

}  // namespace pelko
