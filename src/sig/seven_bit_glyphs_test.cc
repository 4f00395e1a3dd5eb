#include "sig/seven_bit_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_string.h"
#include "base/glyph_text.h"

namespace pelko::sig {
namespace {

// A map that shows it was used: every code becomes '#' but 0x82 (é) 'e',
// 0xEA (Ω) 'O', 0xE1 (ß) 's', 0x91 (æ) 'a' and 0xFF (the no-break space) a
// blank.
config::ConfigRecord Record(config::TextMode mode) {
  config::ConfigRecord record;
  record.UnicodeOn = mode == config::TextMode::kUnicode ? config::kFlagOn : config::kFlagOff;
  record.SevenBitMap.fill('#');
  record.SevenBitMap[0x82 - 128] = 'e';
  record.SevenBitMap[0xEA - 128] = 'O';
  record.SevenBitMap[0xE1 - 128] = 's';
  record.SevenBitMap[0x91 - 128] = 'a';
  record.SevenBitMap[0xFF - 128] = ' ';
  return record;
}

std::string SevenBit(std::string_view text) {
  return ToUtf8(SevenBitGlyphs(SplitGlyphs(text), Record(config::TextMode::kUnicode)));
}

TEST(SevenBitGlyphsTest, EachGlyphInUnicodeMode) {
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
      {"the no-break space by the map", "a\u00A0b", "a b"},
      {"no CP437 code: the letter without its accent", "\u0151\u0170", "oU"},
      {"combined marks are stripped", "e\u0323\u0301", "e"},
      {"a keycap keeps its digit", "1\uFE0F\u20E3", "1"},
      // Letters and punctuation as people write them in ASCII; ß and æ so
      // even though CP437 and its map hold them.
      {"letters that do not decompose", "\u0142\u00F8\u0111\u00DF\u00E6\u0153\u00FE",
       "lodssaeoeth"},
      {"their capitals", "\u0141\u00D8\u0110\u00C6\u0152\u00DE", "LODAEOETh"},
      {"a letter of the table with a mark", "\u00F8\u0301", "o"},
      {"quotes", "\u201C\u201D\u201E\u2018\u2019\u201A", "\"\"\"'''"},
      {"dashes and the ellipsis", "\u2014\u2013\u2026", "--..."},
      {"a ligature", "\uFB01", "fi"},
      {"full-width letters and digits", "\uFF21\uFF42\uFF13\uFF01", "Ab3!"},
      {"a thin space", "a\u2009b", "a b"},
      {"a letter that decomposes to a table letter and a mark", "\u01FE", "O"},
      {"no ASCII form", "\u01C5\u0416", "Dz?"},
      {"wide glyphs and emoji", "\u65E5\U0001F642", "??"},
      {"a flag", "\U0001F1EB\U0001F1EE", "?"},
      {"a third is no ASCII form", "\u2153", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(SevenBit(c.text), c.ascii) << c.what;
}

TEST(SevenBitGlyphsTest, PcModeIsTheMapOnce) {
  // Every code of 128 or more by its entry, once: an entry that is itself
  // extended stays; codes below 128 stay; ß and æ as the map has them.
  config::ConfigRecord record = Record(config::TextMode::kPc);
  record.SevenBitMap[0x83 - 128] = 0x84;
  const GlyphString<16> text = GlyphString<16>::FromCp437("a\x82z\x7f\x83\xe1\x91\xff\x03");
  const std::vector<Glyph> ascii = SevenBitGlyphs(text.view(), record);
  EXPECT_EQ(GlyphString<16>(ascii).ToCp437String(), "aez\x7f\x84sa \x03");
}

TEST(SevenBitGlyphsTest, ContinuationsAddNothing) {
  const std::vector<Glyph> row = {SplitGlyphs("\u65E5")[0], Glyph::Continuation(),
                                  Cp437ShownGlyph('x')};
  const std::vector<Glyph> ascii = SevenBitGlyphs(row, Record(config::TextMode::kUnicode));
  ASSERT_EQ(ascii.size(), 2u);
  EXPECT_EQ(ToUtf8(ascii), "?x");
  for (const Glyph& g : ascii) EXPECT_EQ(g.Width(), 1);
}

}  // namespace
}  // namespace pelko::sig
