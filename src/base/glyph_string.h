// A string of at most N positions of glyphs: the glyph analogue of
// ShortString<N>, for text laid out in display columns (a line of the sig
// block). A wide glyph takes its position and the next, which holds
// Glyph::Continuation(); so the length in positions is the width in columns.
//
// Like ShortString, all N positions always exist and only the first size()
// are meaningful; positions past the length keep what they held (blanks in a
// new string), so a later SetLength exposes them again. The string never
// keeps half of a wide glyph inside its length: a wide glyph that does not fit
// is dropped, and a length that cuts one turns both halves into blanks.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/glyph.h"
#include "base/glyph_row.h"

namespace pelko {

// The CP437 byte of a glyph, as ToCp437 (-1 when it has none), and 0 for the
// glyph Cp437TextGlyph gives byte 0.
inline int Cp437Byte(const Glyph& g) {
  return g.Utf8() == std::string_view("\0", 1) ? 0 : ToCp437(g);
}

// Every glyph of out becomes g. The value goes through whole words: a glyph
// built in place is stored byte by byte, and reading it back whole for every
// element would stall the processor each time.
inline void FillGlyphs(std::span<Glyph> out, const Glyph& g) {
  const auto words = std::bit_cast<std::array<uint64_t, Glyph::kWords>>(g);
  for (Glyph& o : out) std::memcpy(static_cast<void*>(&o), words.data(), sizeof(Glyph));
}

// Whether g is the blank, compared as whole words for the same reason: the
// first (its bytes) and the last (its size, 1, and width); the bytes past
// the size are zero in every glyph, so the words between need no look.
inline bool IsBlank(const Glyph& g) {
  constexpr auto kBlank = std::bit_cast<std::array<uint64_t, Glyph::kWords>>(Glyph::Blank());
  constexpr std::size_t kLast = Glyph::kWords - 1;
  uint64_t first = 0;
  uint64_t last = 0;
  const auto* raw = reinterpret_cast<const unsigned char*>(&g);
  std::memcpy(&first, raw, sizeof first);
  std::memcpy(&last, raw + 8 * kLast, sizeof last);
  return first == kBlank[0] && last == kBlank[kLast];
}

template <std::size_t N>
class GlyphString {
  static_assert(N >= 1 && N <= 1024, "a GlyphString holds 1 to 1024 positions");
  // A line of the block (255) keeps its one-byte length.
  using Length = std::conditional_t<(N <= 255), uint8_t, uint16_t>;

 public:
  static constexpr std::size_t kCapacity = N;

  GlyphString() = default;
  explicit GlyphString(std::span<const Glyph> glyphs) { Append(glyphs); }

  // Each byte's glyph (Cp437TextGlyph), the first N of them.
  static GlyphString FromCp437(std::string_view bytes) {
    GlyphString s;
    const std::size_t n = std::min(bytes.size(), N);
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = static_cast<uint8_t>(bytes[i]);
      if (c == 0) {
        s.glyphs_[i] = Cp437TextGlyph(0);
      } else {
        std::memcpy(static_cast<void*>(&s.glyphs_[i]), &Cp437ShownGlyph(c), sizeof(Glyph));
      }
    }
    s.length_ = static_cast<Length>(n);
    return s;
  }

  // Positions in use, which are the columns the text takes.
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // 0-based access to the positions (and, through SetLength, to the rest).
  // Writing here is raw; Put keeps wide glyphs whole.
  Glyph& operator[](std::size_t i) { return glyphs_[i]; }
  const Glyph& operator[](std::size_t i) const { return glyphs_[i]; }

  // The positions in use, continuations included.
  std::span<const Glyph> view() const { return std::span<const Glyph>(glyphs_.data(), length_); }
  std::span<Glyph> positions() { return std::span<Glyph>(glyphs_.data(), length_); }

  // Puts g at 0-based position i within the length, by the terminal rule
  // (base/glyph_row.h); returns the positions it took (0 past the length).
  int Put(std::size_t i, const Glyph& g) { return PutGlyph(positions(), i, g); }

  // Appends one glyph: a wide one with its continuation, when both fit.
  // A continuation given by itself is skipped (the wide glyph before it
  // brought its own). Returns whether the glyph was kept.
  bool Append(const Glyph& g) {
    const auto width = static_cast<std::size_t>(g.Width());
    if (width == 0) return false;
    if (length_ + width > N) return false;
    glyphs_[length_++] = g;
    if (width == 2) glyphs_[length_++] = Glyph::Continuation();
    return true;
  }
  // Appends glyphs in order, each by the rule above, so a sequence of
  // glyphs and a row of positions both append as they read.
  void Append(std::span<const Glyph> glyphs) {
    // The length in a local: stores of glyphs could alias the member.
    std::size_t n = length_;
    for (const Glyph& g : glyphs) {
      const auto width = static_cast<std::size_t>(g.Width());
      if (width == 0 || n + width > N) continue;
      glyphs_[n++] = g;
      if (width == 2) glyphs_[n++] = Glyph::Continuation();
    }
    length_ = static_cast<Length>(n);
  }
  void Assign(std::span<const Glyph> glyphs) {
    length_ = 0;
    Append(glyphs);
  }

  // Sets the length (at most N); a longer string exposes what the positions
  // hold. A wide glyph cut by the new length becomes two blanks.
  void SetLength(std::size_t n) {
    n = std::min(n, N);
    if (n > 0 && n < N && glyphs_[n].IsContinuation() && glyphs_[n - 1].IsWide()) {
      glyphs_[n - 1] = Glyph::Blank();
      glyphs_[n] = Glyph::Blank();
    }
    length_ = static_cast<Length>(n);
  }
  // Sets the length; newly exposed positions become blanks.
  void Resize(std::size_t n) {
    n = std::min(n, N);
    if (n > length_) FillGlyphs(std::span<Glyph>(glyphs_).subspan(length_, n - length_), Glyph());
    SetLength(n);
  }
  void clear() { length_ = 0; }
  // Every position blank, length 0.
  void Blank() {
    FillGlyphs(glyphs_, Glyph());
    length_ = 0;
  }

  // Each position's CP437 byte (Cp437Byte), continuations skipped, '?' for a
  // glyph that has none.
  std::string ToCp437String() const {
    std::string out(length_, '\0');
    std::size_t n = 0;
    for (const Glyph& g : view()) {
      const std::string_view utf8 = g.Utf8();
      if (utf8.empty()) continue;  // a continuation
      const auto first = static_cast<unsigned char>(utf8[0]);
      // Printable ASCII is its own byte; the rest needs the table.
      const int c = utf8.size() == 1 && first >= 0x20 && first < 0x7F ? first : Cp437Byte(g);
      out[n++] = c < 0 ? '?' : static_cast<char>(c);
    }
    out.resize(n);
    return out;
  }

  friend bool operator==(const GlyphString& a, const GlyphString& b) {
    return std::equal(a.view().begin(), a.view().end(), b.view().begin(), b.view().end());
  }

 private:
  std::array<Glyph, N> glyphs_{};
  Length length_ = 0;
};

}  // namespace pelko
