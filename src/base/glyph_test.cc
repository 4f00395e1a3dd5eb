#include "base/glyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"

namespace pelko {
namespace {

TEST(GlyphTest, EveryCp437ByteRoundTrips) {
  for (int c = 1; c < 256; ++c) {
    const auto code = static_cast<uint8_t>(c);
    const Glyph g = Cp437ShownGlyph(code);
    EXPECT_EQ(ToCp437(g), c) << "code " << c;
    EXPECT_EQ(g.CodePoint(), Cp437ToUnicode(code)) << "code " << c;
    // The prebuilt table agrees with the width the terminal gives each character.
    EXPECT_EQ(g, Glyph::FromCodePoint(Cp437ToUnicode(code))) << "code " << c;
    EXPECT_EQ(g.Width(), 1) << "code " << c;
    EXPECT_FALSE(g.IsControl()) << "code " << c;
  }
  // 0x00 is drawn blank, and the blank is 0x20.
  EXPECT_EQ(Cp437ShownGlyph(0), Glyph::Blank());
  EXPECT_EQ(ToCp437(Cp437ShownGlyph(0)), 0x20);
}

TEST(GlyphTest, BlankAndContinuation) {
  EXPECT_EQ(Glyph(), Glyph::Blank());
  EXPECT_EQ(Glyph().Utf8(), " ");
  EXPECT_EQ(Glyph().Width(), 1);

  const Glyph rest = Glyph::Continuation();
  EXPECT_TRUE(rest.IsContinuation());
  EXPECT_EQ(rest.Width(), 0);
  EXPECT_EQ(rest.Utf8(), "");
  EXPECT_EQ(rest.CodePoint(), U'\0');
  EXPECT_EQ(ToCp437(rest), -1);
  EXPECT_NE(rest, Glyph::Blank());
  EXPECT_NE(rest, Glyph::FromCodePoint(0));  // NUL is a control glyph, not the continuation
  std::string out = "x";
  rest.AppendTo(out);
  EXPECT_EQ(out, "x");
}

TEST(GlyphTest, CodePointsWithoutACp437Code) {
  for (const Glyph& g :
       {Glyph::FromCodePoint(U'\x1B'), Glyph::FromCodePoint(U'\x7F'), Glyph::FromCodePoint(U'€'),
        Glyph::FromCodePoint(U'日'), Glyph::FromCodePoint(U'\U0001F642'),
        Glyph::FromCodePoints(std::vector<char32_t>{U'e', U'\u0301'})}) {
    EXPECT_EQ(ToCp437(g), -1) << g.Utf8();
  }
  EXPECT_EQ(ToCp437(Glyph::FromCodePoint(U'é')), 130);
  EXPECT_EQ(ToCp437(Glyph::FromCodePoint(U'─')), 0xC4);
}

TEST(GlyphTest, WidthComesFromTheFirstCodePoint) {
  struct Case {
    std::vector<char32_t> points;
    int width;
  };
  for (const Case& c : {
           Case{{U'a'}, 1}, Case{{U'日'}, 2}, Case{{U'\U0001F642'}, 2},
           Case{{U'\u2714', U'\uFE0F'}, 1},          // VS16 does not widen
           Case{{U'\U0001F1EB', U'\U0001F1EE'}, 2},  // a flag
           Case{{U'\U0001F1EB'}, 1},                 // one regional indicator
           Case{{U'\u0301'}, 1},                     // a lone combining mark
           Case{{U'\n'}, 1},                         // a control
       }) {
    const Glyph g = Glyph::FromCodePoints(c.points);
    EXPECT_EQ(g.Width(), c.width) << g.Utf8();
    EXPECT_EQ(g.IsWide(), c.width == 2) << g.Utf8();
    EXPECT_EQ(g.CodePoint(), c.points[0]) << g.Utf8();
  }
}

TEST(GlyphTest, HoldsTheUtf8OfItsCluster) {
  const Glyph g = Glyph::FromCodePoints(std::vector<char32_t>{U'a', U'\u0301', U'\u0323'});
  EXPECT_EQ(g.Utf8(), "a\xCC\x81\xCC\xA3");
  std::string out = "<";
  g.AppendTo(out);
  EXPECT_EQ(out, "<a\xCC\x81\xCC\xA3");
  EXPECT_NE(g, Glyph::FromCodePoint(U'a'));
  EXPECT_EQ(g, Glyph::FromCodePoints(std::vector<char32_t>{U'a', U'\u0301', U'\u0323'}));
  // Not a code point: the replacement character.
  EXPECT_EQ(Glyph::FromCodePoint(0xD800), Glyph::FromCodePoint(U'\uFFFD'));
  EXPECT_EQ(Glyph::FromCodePoint(0x110000), Glyph::FromCodePoint(U'\uFFFD'));
  EXPECT_EQ(Glyph::FromCodePoints({}), Glyph::Blank());
}

TEST(GlyphTest, CodePointsPastTheBufferAreLeftOut) {
  // A base and twenty two-byte marks: the marks that fit whole stay
  // (base/glyph_text.h splits text so that none is left out).
  std::vector<char32_t> marks = {U'a'};
  marks.insert(marks.end(), 20, U'\u0301');
  const Glyph accents = Glyph::FromCodePoints(marks);
  EXPECT_EQ(accents.Utf8().size(), 31u);
  EXPECT_EQ(accents.Utf8().substr(0, 3), "a\xCC\x81");
  EXPECT_EQ(accents.Width(), 1);

  // A family of four (25 bytes) is whole, two columns.
  const std::vector<char32_t> four = {U'\U0001F468', U'\u200D', U'\U0001F469', U'\u200D',
                                      U'\U0001F467', U'\u200D', U'\U0001F466'};
  const Glyph family = Glyph::FromCodePoints(four);
  EXPECT_EQ(family.Utf8(), "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
  EXPECT_EQ(family.Width(), 2);
}

TEST(GlyphTest, WidthsAreTheTerminals) {
  struct Case {
    std::vector<char32_t> points;
    int width;
  };
  const Case cases[] = {
      {{U'\u4DC0'}, 2},                     // wide for the C library, narrow for utf8proc
      {{U'\U0001FA75'}, 1},                 // no width known: a stand-in
      {{U'\u0301'}, 1},                     // a lone mark: a stand-in
      {{U'\x07'}, 1},                       // a control character: a stand-in
      {{U'\u0915', U'\u093F'}, 2},          // two spacing code points
      {{U'\U0001F1EB', U'\U0001F1EE'}, 2},  // a flag
      {{U'\u2764', U'\uFE0F'}, 1},          // VS16 does not widen
      {{U'\U0001F468', U'\u200D', U'\U0001F467'}, 2},  // nothing after a joiner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Glyph::FromCodePoints(c.points).Width(), c.width) << static_cast<int>(c.points[0]);
  }
}

}  // namespace
}  // namespace pelko
