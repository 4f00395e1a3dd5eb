#include "base/glyph.h"

#include <utf8proc.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "base/cp437.h"
#include "base/cp437_table.h"

namespace pelko {

// Fills a glyph code point by code point; a code point that does not fit ends
// it. The bytes gather in two words and reach the glyph in one store, since
// single-byte stores read back as one value stall the processor.
struct GlyphBuilder {
  // False, and the glyph unchanged, when the code point does not fit.
  constexpr bool Add(char32_t u) {
    if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
    uint32_t utf8 = 0;  // first byte lowest
    std::size_t n = 0;
    if (u < 0x80) {
      utf8 = u;
      n = 1;
    } else if (u < 0x800) {
      utf8 = (0xC0 | (u >> 6)) | (0x80 | (u & 0x3F)) << 8;
      n = 2;
    } else if (u < 0x10000) {
      utf8 = (0xE0 | (u >> 12)) | (0x80 | ((u >> 6) & 0x3F)) << 8 | (0x80 | (u & 0x3F)) << 16;
      n = 3;
    } else {
      utf8 = (0xF0 | (u >> 18)) | (0x80 | ((u >> 12) & 0x3F)) << 8 |
             (0x80 | ((u >> 6) & 0x3F)) << 16 | (0x80 | (u & 0x3F)) << 24;
      n = 4;
    }
    if (size + n > Glyph::kMaxBytes) return false;
    if (u == 0x200D && joiner == 0) joiner = size;
    const uint64_t bytes = utf8;
    if (size >= 8) {
      hi |= bytes << (8 * (size - 8));
    } else {
      lo |= bytes << (8 * size);
      if (size + n > 8) hi |= bytes >> (8 * (8 - size));
    }
    size += n;
    return true;
  }

  // A cut emoji sequence keeps what comes before its first joiner (U+200D):
  // a part of a sequence may be drawn as several emoji, one emoji always as one.
  constexpr void CutAtJoiner() {
    if (joiner == 0) return;
    if (joiner < 8) {
      lo &= (uint64_t{1} << (8 * joiner)) - 1;
      hi = 0;
    } else {
      hi &= (uint64_t{1} << (8 * (joiner - 8))) - 1;
    }
    size = joiner;
  }

  constexpr Glyph Done(int width) {
    const uint64_t last = hi | uint64_t{Glyph::Info(static_cast<int>(size), width)} << 56;
    if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
      // Two word copies, which the compiler keeps in registers.
      Glyph g;
      auto* raw = reinterpret_cast<unsigned char*>(&g);
      std::memcpy(raw, &lo, 8);
      std::memcpy(raw + 8, &last, 8);
      return g;
    }
    std::array<uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
      bytes[i] = (lo >> (8 * i)) & 0xFF;
      bytes[8 + i] = (last >> (8 * i)) & 0xFF;
    }
    return std::bit_cast<Glyph>(bytes);
  }

  // Byte i of the glyph is byte i of lo, byte i - 8 of hi (lowest first).
  uint64_t lo = 0;
  uint64_t hi = 0;
  std::size_t size = 0;
  std::size_t joiner = 0;  // where the first joiner starts; 0 for none
};

namespace glyph_internal {

// Every character of the CP437 table is one column wide (checked by the tests
// against utf8proc), so the table needs no width lookup.
constexpr std::array<Glyph, 256> kCp437Glyphs = [] {
  std::array<Glyph, 256> glyphs{};
  for (int c = 0; c < 256; ++c) {
    GlyphBuilder builder;
    builder.Add(cp437_internal::kCp437Unicode[c]);
    glyphs[c] = builder.Done(1);
  }
  return glyphs;
}();

}  // namespace glyph_internal

namespace {

bool IsRegionalIndicator(char32_t u) {
  return u >= 0x1F1E6 && u <= 0x1F1FF;
}

int ClusterWidth(std::span<const char32_t> cluster) {
  if (cluster.size() >= 2 && IsRegionalIndicator(cluster[0]) && IsRegionalIndicator(cluster[1])) {
    return 2;
  }
  const char32_t first = cluster[0];
  if (first > 0x10FFFF) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(first)) >= 2 ? 2 : 1;
}

}  // namespace

Glyph Glyph::FromCodePoint(char32_t u) {
  return FromCodePoints(std::span<const char32_t>(&u, 1));
}

Glyph Glyph::FromCodePoints(std::span<const char32_t> cluster) {
  if (cluster.empty()) return Blank();
  GlyphBuilder builder;
  bool cut = false;
  for (char32_t u : cluster) {
    if (!builder.Add(u)) {
      cut = true;
      break;
    }
  }
  if (cut) builder.CutAtJoiner();
  return builder.Done(ClusterWidth(cluster));
}

char32_t Glyph::CodePoint() const {
  if (IsContinuation()) return 0;
  utf8proc_int32_t u = 0;
  utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes_.data()),
                   static_cast<utf8proc_ssize_t>(Size()), &u);
  return u < 0 ? 0xFFFD : static_cast<char32_t>(u);
}

bool Glyph::IsControl() const {
  if (IsContinuation()) return false;
  const char32_t u = CodePoint();
  return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

int ToCp437(const Glyph& g) {
  const std::string_view utf8 = g.Utf8();
  if (utf8.size() == 1) {
    const auto c = static_cast<unsigned char>(utf8[0]);
    return c >= 0x20 && c < 0x7F ? c : -1;
  }
  // Every glyph of the table is one code point of 2 or 3 bytes here.
  const auto lead = static_cast<unsigned char>(utf8.empty() ? 0 : utf8[0]);
  const std::size_t first = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (utf8.size() != first || first == 4) return -1;
  const char32_t u = g.CodePoint();
  return UnicodeToCp437(u);
}

}  // namespace pelko
