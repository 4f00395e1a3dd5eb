/*
 * Translates between code page 437 bytes and Unicode, and appends code points as UTF-8. The way to
 * Unicode indexes the shared table; the way back searches an inverse that is built from that same
 * table at compile time, so the two directions cannot drift apart.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "base/code_points.h"
#include "base/cp437_table.h"

namespace pelko {

namespace {

using cp437_internal::kCp437Unicode;

struct Inverse {
  char32_t unicode;
  uint8_t code;
};

// The table sorted by code point, for a binary search back to the code.
// 0x00 is left out because its blank belongs to 0x20.
constexpr std::array<Inverse, 255> kByUnicode = [] {
  std::array<Inverse, 255> inverse{};
  for (int c = 1; c < 256; ++c) {
    inverse[c - 1] = Inverse{kCp437Unicode[c], static_cast<uint8_t>(c)};
  }
  std::sort(inverse.begin(), inverse.end(),
            [](const Inverse& a, const Inverse& b) { return a.unicode < b.unicode; });
  return inverse;
}();

// After the sort equal code points are neighbours, so comparing adjacent entries finds any
// duplicate.
constexpr bool EveryGlyphOnce() {
  for (std::size_t i = 1; i < kByUnicode.size(); ++i) {
    if (kByUnicode[i - 1].unicode == kByUnicode[i].unicode) return false;
  }
  return true;
}
static_assert(EveryGlyphOnce(), "the inverse needs each glyph of 0x01-0xFF once");

}  // namespace

char32_t Cp437ToUnicode(uint8_t c) {
  return kCp437Unicode[c];
}

int UnicodeToCp437(char32_t u) {
  const auto* it =
      std::lower_bound(kByUnicode.begin(), kByUnicode.end(), u,
                       [](const Inverse& entry, char32_t key) { return entry.unicode < key; });
  // The search gives the first entry not below u, which may be a larger code point or the end,
  // hence both tests.
  if (it == kByUnicode.end() || it->unicode != u) return -1;
  return it->code;
}

void AppendUtf8(std::string& out, char32_t u) {
  const Utf8Bytes utf8 = EncodeUtf8(u);
  for (std::size_t i = 0; i < utf8.size; ++i) out += static_cast<char>(utf8.bytes >> (8 * i));
}

}  // namespace pelko
