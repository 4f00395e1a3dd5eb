#include "sig/seven_bit_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"

namespace pelko::sig {
namespace {

// A map that shows it was used: every code becomes '#' but 0x82 (é) 'e' and
// 0xEA (Ω) 'O'.
config::ConfigRecord Record() {
  config::ConfigRecord record;
  record.SevenBitMap.fill('#');
  record.SevenBitMap[0x82 - 128] = 'e';
  record.SevenBitMap[0xEA - 128] = 'O';
  return record;
}

std::string SevenBit(std::string_view text) {
  return ToUtf8(SevenBitGlyphs(SplitGlyphs(text), Record()));
}

TEST(SevenBitGlyphsTest, EachGlyph) {
  struct Case {
    const char* what;
    const char* text;
    const char* ascii;
  } cases[] = {
      {"ASCII stays", "Az~ ^", "Az~ ^"},
      {"a CP437 letter goes through the map", "\u00E9", "e"},
      {"the map wins over the letter without its accent", "\u00E4", "#"},
      {"a CP437 symbol too", "\u03A9", "O"},
      {"a CP437 code below 128 stays", "\u263A", "\u263A"},
      {"no CP437 code: the letter without its accent", "\u0151\u0170", "oU"},
      {"combined marks are stripped", "e\u0323\u0301", "e"},
      {"a keycap keeps its digit", "1\uFE0F\u20E3", "1"},
      {"no ASCII letter", "\u0141\u00F8\u01C5", "???"},
      {"wide glyphs and emoji", "\u65E5\U0001F642", "??"},
      {"a flag", "\U0001F1EB\U0001F1EE", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(SevenBit(c.text), c.ascii) << c.what;
}

TEST(SevenBitGlyphsTest, ContinuationsAddNothing) {
  const std::vector<Glyph> row = {SplitGlyphs("\u65E5")[0], Glyph::Continuation(),
                                  Cp437ShownGlyph('x')};
  const std::vector<Glyph> ascii = SevenBitGlyphs(row, Record());
  ASSERT_EQ(ascii.size(), 2u);
  EXPECT_EQ(ToUtf8(ascii), "?x");
  for (const Glyph& g : ascii) EXPECT_EQ(g.Width(), 1);
}

}  // namespace
}  // namespace pelko::sig
