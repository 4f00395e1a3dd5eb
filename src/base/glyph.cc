#include "base/glyph.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "base/code_points.h"
#include "base/cp437.h"
#include "base/cp437_table.h"
#include "base/terminal_width.h"

namespace pelko {

// Fills a glyph code point by code point; a code point that does not fit ends
// it. The bytes gather in words and reach the glyph in whole-word stores,
// since single-byte stores read back as one value stall the processor.
struct GlyphBuilder {
  // False, and the glyph unchanged, when the code point does not fit.
  constexpr bool Add(char32_t u) {
    const Utf8Bytes utf8 = EncodeUtf8(u);
    if (size + utf8.size > Glyph::kMaxBytes) return false;
    const uint64_t bytes = utf8.bytes;
    const std::size_t word = size / 8;
    const std::size_t shift = 8 * (size % 8);
    words[word] |= bytes << shift;
    if (shift + 8 * utf8.size > 64) words[word + 1] |= bytes >> (64 - shift);
    size += utf8.size;
    return true;
  }

  constexpr Glyph Done(int width) {
    std::array<uint64_t, Glyph::kWords> all = words;
    all[Glyph::kWords - 1] |= uint64_t{Glyph::Info(static_cast<int>(size), width)} << 56;
    if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
      // Whole-word copies, which the compiler keeps in registers.
      Glyph g;
      std::memcpy(static_cast<void*>(&g), all.data(), sizeof(Glyph));
      return g;
    }
    std::array<uint8_t, sizeof(Glyph)> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = (all[i / 8] >> (8 * (i % 8))) & 0xFF;
    return std::bit_cast<Glyph>(bytes);
  }

  // Byte i of the glyph is byte i % 8 of word i / 8 (lowest first).
  std::array<uint64_t, Glyph::kWords> words{};
  std::size_t size = 0;
};

namespace glyph_internal {

// Every character of the CP437 table is one column wide (checked by the tests
// against the terminal's widths), so the table needs no width lookup.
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

// The columns the terminal gives code points drawn in one cell run: the sum
// of their widths (a joined sequence counts as its parts); one column of
// stand-in when the first has none.
int Columns(std::span<const char32_t> points) {
  int width = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int columns = TerminalColumns(points[i]);
    if (i == 0 && columns <= 0) {
      width = 1;
    } else if (columns > 0) {
      width += columns;
    }
  }
  return width;
}

}  // namespace

Glyph Glyph::FromCodePoint(char32_t u) {
  return FromCodePoints(std::span<const char32_t>(&u, 1));
}

Glyph Glyph::FromCodePoints(std::span<const char32_t> points) {
  if (points.empty()) return Blank();
  return FromCodePoints(points, Columns(points));
}

Glyph Glyph::FromCodePoints(std::span<const char32_t> points, int width) {
  if (points.empty()) return Blank();
  GlyphBuilder builder;
  for (char32_t u : points) {
    if (!builder.Add(u)) break;
  }
  return builder.Done(std::clamp(width, 1, 2));
}

char32_t Glyph::CodePoint() const {
  if (IsContinuation()) return 0;
  utf8proc_int32_t u = 0;
  utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes_.data()),
                   static_cast<utf8proc_ssize_t>(Size()), &u);
  return u < 0 ? 0xFFFD : static_cast<char32_t>(u);
}

bool Glyph::IsControl() const {
  return !IsContinuation() && IsControlCharacter(CodePoint());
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
