#include "base/glyph_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph.h"

namespace pelko {
namespace {

struct Split {
  std::vector<std::string> utf8;
  std::vector<int> widths;
  bool operator==(const Split&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Split& s) {
  for (std::size_t i = 0; i < s.utf8.size(); ++i)
    os << "[" << s.utf8[i] << " " << s.widths[i] << "]";
  return os;
}

Split SplitOf(std::string_view text, InvalidByte invalid = InvalidByte::kReplacement) {
  Split s;
  for (const Glyph& g : SplitGlyphs(text, invalid)) {
    s.utf8.emplace_back(g.Utf8());
    s.widths.push_back(g.Width());
  }
  return s;
}

TEST(GlyphTextTest, ClustersAndWidths) {
  struct Case {
    const char* text;
    Split glyphs;
  };
  const Case cases[] = {
      {"\u0141\u00F3d\u017A", {{"Ł", "ó", "d", "ź"}, {1, 1, 1, 1}}},
      {"日本語", {{"日", "本", "語"}, {2, 2, 2}}},
      {"\U0001F642", {{"\U0001F642"}, {2}}},
      {"e\u0301", {{"\u00E9"}, {1}}},  // NFC folds it to U+00E9
      {"xe\u0301y", {{"x", "\u00E9", "y"}, {1, 1, 1}}},
      {"a\u0323\u0301", {{"\u1EA1\u0301"}, {1}}},   // composes and keeps the rest
      {"q\u0301\u0323", {{"q\u0323\u0301"}, {1}}},  // marks in canonical order
      // A joined sequence as most terminals draw it: its parts.
      {"\U0001F468\u200D\U0001F467", {{"\U0001F468\u200D", "\U0001F467"}, {2, 2}}},
      {"\U0001F1EB\U0001F1EE", {{"\U0001F1EB\U0001F1EE"}, {2}}},  // a flag
      {"\U0001F1EB\U0001F1EE\U0001F1EB", {{"\U0001F1EB\U0001F1EE", "\U0001F1EB"}, {2, 1}}},
      {"\u2714\uFE0F", {{"\u2714\uFE0F"}, {1}}},  // VS16 does not widen
      // As terminals draw them: each code point with columns of its own not
      // right after a joiner takes cells of its own, so a cluster wider than
      // two columns is several glyphs.
      {"\U0001F44D\U0001F3FD", {{"\U0001F44D", "\U0001F3FD"}, {2, 2}}},  // a skin tone: 4
      {"\u0915\u093F", {{"\u0915\u093F"}, {2}}},  // a letter and a spacing vowel sign
      {"\u0915\u094D\u0937\u093F", {{"\u0915\u094D", "\u0937\u093F"}, {1, 2}}},
      {"\u4DC0", {{"\u4DC0"}, {2}}},  // the C library's width, not utf8proc's
      {"\u2764\uFE0F", {{"\u2764\uFE0F"}, {1}}},
      {"\U0001FA75x", {{"\U0001FA75", "x"}, {1, 1}}},  // no width known: a stand-in of one
      {"\u0301a", {{"\u0301", "a"}, {1, 1}}},          // a lone mark stands alone
      {"a\r\nb\t", {{"a", "\r", "\n", "b", "\t"}, {1, 1, 1, 1, 1}}},  // controls, each alone
      {"\r\u0301", {{"\r", "\u0301"}, {1, 1}}},
      {"\u0085", {{"\u0085"}, {1}}},
      {"\u0600"
       "1",
       {{"\u0600"
         "1"},
        {2}}},  // a prefix mark joins the ASCII after it, a column each
      // Characters of no width of their own join the glyph before them, as
      // terminals draw them: a zero-width space, a word joiner, a mark of
      // direction, U+FEFF inside a text.
      {"ab\u200Bcd", {{"a", "b\u200B", "c", "d"}, {1, 1, 1, 1}}},
      {"\u65E5\u2060\u672C\u200E", {{"\u65E5\u2060", "\u672C\u200E"}, {2, 2}}},
      {"ef\uFEFFgh", {{"e", "f\uFEFF", "g", "h"}, {1, 1, 1, 1}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitOf(c.text), c.glyphs) << c.text;
}

TEST(GlyphTextTest, ZwjFamilyIsItsParts) {
  // Each person a wide glyph, the joiner kept with the one before it, so
  // that the text comes back whole.
  for (const char* family : {"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                             "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"}) {
    const std::vector<Glyph> glyphs = SplitGlyphs(std::string(family) + "!");
    const std::size_t people = std::string_view(family).size() == 18 ? 3 : 4;
    ASSERT_EQ(glyphs.size(), people + 1) << family;
    for (std::size_t i = 0; i < people; ++i) EXPECT_EQ(glyphs[i].Width(), 2);
    EXPECT_EQ(glyphs[0].Utf8(), "\U0001F468\u200D");
    EXPECT_EQ(glyphs[people].Utf8(), "!");
    EXPECT_EQ(ToUtf8(glyphs), std::string(family) + "!");
  }
}

TEST(GlyphTextTest, NoCodePointIsLost) {
  // A run drawn in one cell that outgrows a glyph goes on in the next, a
  // stand-in of one column where it starts with a mark; the text is whole.
  std::string accents = "x";
  for (int i = 0; i < 40; ++i) accents += "\u0301";
  const std::vector<Glyph> marks = SplitGlyphs(accents + "b");
  EXPECT_EQ(ToUtf8(marks), accents + "b");
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0].Utf8().size(), 31u);
  EXPECT_EQ(marks[1].Utf8(), accents.substr(31, 30));
  EXPECT_EQ(DisplayWidth(marks), 4);

  // A joined sequence of eight: eight wide glyphs.
  std::string chain = "\U0001F468";
  for (int i = 0; i < 7; ++i) chain += "\u200D\U0001F469";
  const std::vector<Glyph> people = SplitGlyphs(chain);
  EXPECT_EQ(ToUtf8(people), chain);
  ASSERT_EQ(people.size(), 8u);
  EXPECT_EQ(DisplayWidth(people), 16);
}

TEST(GlyphTextTest, InvalidBytes) {
  struct Case {
    const char* text;
    Split as_cp437;
    Split as_replacement;
  };
  const Case cases[] = {
      {"\xFF", {{"\u00A0"}, {1}}, {{"\uFFFD"}, {1}}},
      {"\x80", {{"\u00C7"}, {1}}, {{"\uFFFD"}, {1}}},
      // The first two bytes of 日 (E6 97 A5).
      {"a\xE6\x97"
       "b",
       {{"a", "\u00B5", "\u00F9", "b"}, {1, 1, 1, 1}},
       {{"a", "\uFFFD", "\uFFFD", "b"}, {1, 1, 1, 1}}},
      {"\xE6\x97", {{"\u00B5", "\u00F9"}, {1, 1}}, {{"\uFFFD", "\uFFFD"}, {1, 1}}},
      // Overlong '/', a surrogate, past U+10FFFF: each byte on its own.
      {"\xC0\xAF", {{"\u2514", "\u00BB"}, {1, 1}}, {{"\uFFFD", "\uFFFD"}, {1, 1}}},
      {"\xED\xA0\x80",
       {{"\u03C6", "\u00E1", "\u00C7"}, {1, 1, 1}},
       {{"\uFFFD", "\uFFFD", "\uFFFD"}, {1, 1, 1}}},
      {"\xF4\x90\x80\x80",
       {{"\u2320", "\u00C9", "\u00C7", "\u00C7"}, {1, 1, 1, 1}},
       {{"\uFFFD", "\uFFFD", "\uFFFD", "\uFFFD"}, {1, 1, 1, 1}}},
      // An invalid byte neither composes nor joins: 0x82 is é, the mark stays alone.
      {"\x82\xCC\x81", {{"\u00E9", "\u0301"}, {1, 1}}, {{"\uFFFD", "\u0301"}, {1, 1}}},
      // Valid text on both sides is split as usual.
      {"日\xFF"
       "e\u0301",
       {{"日", "\u00A0", "\u00E9"}, {2, 1, 1}},
       {{"日", "\uFFFD", "\u00E9"}, {2, 1, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitOf(c.text, InvalidByte::kCp437), c.as_cp437) << c.text;
    EXPECT_EQ(SplitOf(c.text), c.as_replacement) << c.text;
  }
}

TEST(GlyphTextTest, TextLongerThanTheStackBuffer) {
  // 400 decomposed é: 800 code points before NFC.
  std::string text;
  for (int i = 0; i < 400; ++i) text += "e\u0301";
  const std::vector<Glyph> glyphs = SplitGlyphs(text);
  ASSERT_EQ(glyphs.size(), 400u);
  for (const Glyph& g : glyphs) EXPECT_EQ(g, Glyph::FromCodePoint(U'é'));
}

TEST(GlyphTextTest, DisplayWidth) {
  EXPECT_EQ(DisplayWidth("日本語abc"), 9);
  EXPECT_EQ(DisplayWidth("e\u0301\U0001F1EB\U0001F1EE\u2714\uFE0F"), 4);
  EXPECT_EQ(DisplayWidth("\xE6\x97", InvalidByte::kCp437), 2);
  EXPECT_EQ(DisplayWidth(""), 0);
  const std::vector<Glyph> glyphs = SplitGlyphs("日本語abc");
  EXPECT_EQ(DisplayWidth(glyphs), 9);
}

TEST(GlyphTextTest, BackToUtf8) {
  // Text already in NFC comes back byte for byte.
  for (const char* text :
       {"plain ASCII", "\u0141\u00F3d\u017A", "日本語 \U0001F642 \U0001F1EB\U0001F1EE",
        "\u2714\uFE0F\r\n", "\u1EA1\u0301 \u0301x"}) {
    EXPECT_EQ(ToUtf8(SplitGlyphs(text)), text);
  }
  // A screen row: the continuation of a wide glyph adds nothing.
  const std::vector<Glyph> row = {Glyph::FromCodePoint(U'日'), Glyph::Continuation(),
                                  Cp437ShownGlyph('a')};
  EXPECT_EQ(ToUtf8(row), "日a");
  std::string out = ">";
  AppendUtf8(out, row);
  EXPECT_EQ(out, ">日a");
}

}  // namespace
}  // namespace pelko
