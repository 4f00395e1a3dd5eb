// Facts about code points and their UTF-8 that every text path shares: the
// one encoder, the control range and the byte-order mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelko {

// The UTF-8 bytes of one code point, first byte lowest in `bytes`.
struct Utf8Bytes {
  uint32_t bytes = 0;
  std::size_t size = 0;
};

// A surrogate or a value past U+10FFFF is encoded as U+FFFD.
constexpr Utf8Bytes EncodeUtf8(char32_t u) {
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
  if (u < 0x80) return {static_cast<uint32_t>(u), 1};
  if (u < 0x800) return {(0xC0 | (u >> 6)) | (0x80 | (u & 0x3F)) << 8, 2};
  if (u < 0x10000) {
    return {(0xE0 | (u >> 12)) | (0x80 | ((u >> 6) & 0x3F)) << 8 | (0x80 | (u & 0x3F)) << 16, 3};
  }
  return {(0xF0 | (u >> 18)) | (0x80 | ((u >> 12) & 0x3F)) << 8 | (0x80 | ((u >> 6) & 0x3F)) << 16 |
              (0x80 | (u & 0x3F)) << 24,
          4};
}

// C0, DEL and C1: what text keeps as a glyph of its own and a screen never
// sends to the terminal as it is.
constexpr bool IsControlCharacter(char32_t u) {
  return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

// U+200D: joins the code points on either side into one sequence, which most
// terminals draw as its parts and some in the cell of the first.
inline constexpr char32_t kZeroWidthJoiner = 0x200D;
// U+FE0F: asks for the emoji form of the symbol before it, which some
// terminals draw two columns wide.
inline constexpr char32_t kEmojiSelector = 0xFE0F;

// U+FEFF at the start of a UTF-8 file, which is no part of its first line.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace pelko
