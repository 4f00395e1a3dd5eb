/*
 * Checks the CP437 mapping in both directions and the UTF-8 encoding. Two tests sweep the byte
 * values for round trips and for stray control characters; the others compare chosen characters
 * with known results.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace pelko {
namespace {

TEST(Cp437Test, EveryCodeComesBackFromItsGlyph) {
  for (int c = 1; c < 256; ++c) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_EQ(UnicodeToCp437(u), c) << "code " << c << " glyph U+" << std::hex << uint32_t{u};
  }
  // 0x00 is shown as a blank, which reads back as the blank.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(Cp437Test, NoByteIsShownAsAControlCharacter) {
  for (int c = 0; c < 256; ++c) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "code " << c;
  }
}

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  };
  for (const Case& c :
       {Case{0x01, U'☺'}, Case{0x18, U'↑'}, Case{0x19, U'↓'}, Case{0x1F, U'▼'}, Case{0x7F, U'⌂'},
        Case{0x82, U'é'}, Case{0x84, U'ä'}, Case{0xB3, U'│'}, Case{0xC4, U'─'}, Case{0xDA, U'┌'},
        Case{0xD9, U'┘'}, Case{0xE1, U'ß'}, Case{0xFE, U'■'}, Case{0xFF, U'\u00A0'}}) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int{c.code};
  }
}

TEST(Cp437Test, ControlCodePointsAndUnknownGlyphsHaveNoCode) {
  // U+0008, U+001B and U+007F equal byte values that do have glyphs, yet they give -1, because the
  // search goes by the glyph's code point and not by the byte.
  for (char32_t u : {U'\0', U'\x08', U'\x1B', U'\x7F', U'\u0085', U'€', U'\U0001F600'}) {
    EXPECT_EQ(UnicodeToCp437(u), -1) << "U+" << std::hex << uint32_t{u};
  }
  EXPECT_EQ(UnicodeToCp437(U'é'), 130);
}

TEST(Cp437Test, Utf8) {
  auto utf8 = [](char32_t u) {
    std::string out;
    AppendUtf8(out, u);
    return out;
  };
  // The first four samples take 1, 2, 3 and 4 bytes. For U+00E9 the top bits give 0xC0 | 3 = 0xC3,
  // the low six 0x80 | 0x29 = 0xA9.
  EXPECT_EQ(utf8(U'A'), "A");
  EXPECT_EQ(utf8(U'é'), "\xC3\xA9");
  EXPECT_EQ(utf8(U'─'), "\xE2\x94\x80");
  EXPECT_EQ(utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8(0xD800), "\xEF\xBF\xBD");  // a lone surrogate becomes U+FFFD
}

}  // namespace
}  // namespace pelko
