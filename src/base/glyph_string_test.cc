#include "base/glyph_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"

namespace pelko {
namespace {

const Glyph kWide = Glyph::FromCodePoint(U'日');
const Glyph kRest = Glyph::Continuation();
const Glyph kBlank = Glyph::Blank();

TEST(GlyphStringTest, EveryByteRoundTripsThroughCp437) {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  GlyphString<255> s = GlyphString<255>::FromCp437(bytes);
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(s.ToCp437String(), bytes.substr(0, 255));
  // Byte 0 is a glyph of its own, not the blank.
  EXPECT_NE(s[0], kBlank);
  EXPECT_EQ(s[' '], kBlank);
}

TEST(GlyphStringTest, AWideGlyphTakesTwoPositionsOrNone) {
  GlyphString<4> s;
  EXPECT_TRUE(s.Append(Cp437ShownGlyph('a')));
  EXPECT_TRUE(s.Append(kWide));
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1], kWide);
  EXPECT_EQ(s[2], kRest);
  EXPECT_FALSE(s.Append(kWide));  // one position left: dropped whole
  EXPECT_EQ(s.size(), 3u);
  EXPECT_TRUE(s.Append(Cp437ShownGlyph('b')));
  EXPECT_EQ(DisplayWidth(s.view()), 4);
  // Only the CP437 characters have bytes.
  EXPECT_EQ(s.ToCp437String(), "a?b");
}

TEST(GlyphStringTest, GlyphsAndRowsAppendAlike) {
  const std::vector<Glyph> glyphs = SplitGlyphs("x日🙂e\u0301");
  GlyphString<16> from_glyphs(glyphs);
  GlyphString<16> from_row(from_glyphs.view());
  EXPECT_EQ(from_row, from_glyphs);
  EXPECT_EQ(from_glyphs.size(), 6u);
  EXPECT_EQ(ToUtf8(from_glyphs.view()), "x日🙂é");
}

TEST(GlyphStringTest, ALengthThatCutsAWideGlyphBlanksBothHalves) {
  GlyphString<8> s(SplitGlyphs("ab日"));
  s.SetLength(3);
  EXPECT_EQ(s[2], kBlank);
  s.SetLength(4);  // the other half comes back blank too
  EXPECT_EQ(s[3], kBlank);
  EXPECT_EQ(ToUtf8(s.view()), "ab  ");
}

TEST(GlyphStringTest, ResizeBlanksOnlyNewlyExposedPositions) {
  GlyphString<6> s = GlyphString<6>::FromCp437("abcdef");
  s.SetLength(2);
  EXPECT_EQ(s.ToCp437String(), "ab");
  s.SetLength(4);
  EXPECT_EQ(s.ToCp437String(), "abcd");
  s.Resize(2);
  s.Resize(5);
  EXPECT_EQ(s.ToCp437String(), "ab   ");
  s.Resize(99);
  EXPECT_EQ(s.size(), 6u);
}

TEST(GlyphStringTest, PutKeepsWideGlyphsWhole) {
  GlyphString<6> s(SplitGlyphs("日本"));
  s.Resize(5);
  EXPECT_EQ(s.Put(1, Cp437ShownGlyph('x')), 1);  // over the first one's second half
  EXPECT_EQ(ToUtf8(s.view()), " x本 ");
  EXPECT_EQ(s.Put(4, kWide), 1);  // no room for its second half inside the length
  EXPECT_EQ(ToUtf8(s.view()), " x本 ");
  EXPECT_EQ(s.Put(5, kWide), 0);
}

}  // namespace
}  // namespace pelko
