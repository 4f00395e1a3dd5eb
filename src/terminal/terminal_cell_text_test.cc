#include "terminal/terminal_cell_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"

namespace pelko::platform {
namespace {

std::u32string TextOf(const Glyph& g, int max = 5) {
  std::vector<wchar_t> out(static_cast<std::size_t>(max) + 1, L'x');
  int n = CellText(g, out.data(), max);
  EXPECT_EQ(out[static_cast<std::size_t>(n)], L'\0');
  std::u32string text;
  for (int i = 0; i < n; ++i) text += static_cast<char32_t>(out[static_cast<std::size_t>(i)]);
  return text;
}

Glyph One(std::string_view utf8) {
  std::vector<Glyph> glyphs = SplitGlyphs(utf8);
  EXPECT_EQ(glyphs.size(), 1u) << utf8;
  return glyphs.empty() ? Glyph() : glyphs[0];
}

TEST(CellTextTest, ClusterWithMarksControlsReplaced) {
  const char32_t e_acute_dot[] = {U'e', 0x0301, 0x0323};
  struct Case {
    Glyph glyph;
    std::u32string want;
  } cases[] = {
      {Cp437ShownGlyph('A'), U"A"},
      {Cp437ShownGlyph(0xC4), U"\u2500"},
      {One("日"), U"日"},
      {One("🙂"), U"🙂"},
      {Glyph::FromCodePoints(e_acute_dot), std::u32string(e_acute_dot, 3)},
      {Glyph::FromCodePoint(0x18), U"\u2191"},  // C0 as its PC glyph
      {Glyph::FromCodePoint(0x7F), U"\u2302"},
      {Glyph::FromCodePoint(0x85), U"\uFFFD"},  // C1 replaced
      {Glyph::Continuation(), U""},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.glyph), c.want) << c.glyph.Utf8();
}

TEST(CellTextTest, KeepsAtMostMaxCodePoints) {
  const char32_t marks[] = {U'a', 0x0301, 0x0302, 0x0303, 0x0304};
  EXPECT_EQ(TextOf(Glyph::FromCodePoints(marks), 3), std::u32string(marks, 3));
}

TEST(CellTextTest, ControlMarkLeftOut) {
  const char32_t cluster[] = {U'a', 0x0007, 0x0301};
  EXPECT_EQ(TextOf(Glyph::FromCodePoints(cluster)), (std::u32string{U'a', 0x0301}));
}

}  // namespace
}  // namespace pelko::platform
