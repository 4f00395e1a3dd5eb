#include "terminal/terminal_cell_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "support/code_points.h"

namespace pelko::terminal {
namespace {

// The cells of a glyph as "column:text" items; a joined cell adds "=" and
// the UTF-8 the terminal is given for it.
std::vector<std::u32string> CellsOf(const Glyph& g) {
  std::array<TerminalCellText, 2> cells;
  const int n = GlyphCells(g, cells);
  std::vector<std::u32string> out;
  for (int i = 0; i < n; ++i) {
    const TerminalCellText& cell = cells[static_cast<std::size_t>(i)];
    EXPECT_EQ(cell.text[static_cast<std::size_t>(cell.count)], L'\0');
    std::u32string text = std::u32string(1, U'0' + static_cast<char32_t>(cell.column)) + U":";
    for (int k = 0; k < cell.count; ++k) {
      text += static_cast<char32_t>(cell.text[static_cast<std::size_t>(k)]);
    }
    if (cell.joined) {
      text += U"=";
      for (unsigned char c : JoinedUtf8(g, cell)) text += static_cast<char32_t>(c);
    }
    out.push_back(text);
  }
  return out;
}

Glyph One(std::string_view utf8) {
  std::vector<Glyph> glyphs = SplitGlyphs(utf8);
  EXPECT_EQ(glyphs.size(), 1u) << utf8;
  return glyphs.empty() ? Glyph() : glyphs[0];
}

Glyph OfPoints(std::u32string_view points, int width) {
  return Glyph::FromCodePoints(std::span<const char32_t>(points.data(), points.size()), width);
}

TEST(GlyphCellsTest, EveryCodePointInTheCellTheTerminalGivesIt) {
  const char32_t e_acute_dot[] = {U'e', 0x0301, 0x0323};
  const char32_t control_mark[] = {U'a', 0x0007, 0x0301};
  struct Case {
    Glyph glyph;
    std::vector<std::u32string> want;
  } cases[] = {
      {Cp437ShownGlyph('A'), {U"0:A"}},
      {Cp437ShownGlyph(0xC4), {U"0:\u2500"}},
      {One("日"), {U"0:日"}},
      {One("🙂"), {U"0:🙂"}},
      {Glyph::FromCodePoints(e_acute_dot), {U"0:e\u0301\u0323"}},
      {Glyph::FromCodePoints(control_mark), {U"0:a\u0301"}},  // a control mark left out
      {Glyph::FromCodePoint(0x18), {U"0:\u2191"}},            // C0 as its PC glyph
      {Glyph::FromCodePoint(0x7F), {U"0:\u2302"}},
      {Glyph::FromCodePoint(0x85), {U"0:\uFFFD"}},  // C1 replaced
      {Glyph::Continuation(), {}},
      // Two spacing code points: a cell each.
      {One("\u0915\u093F"), {U"0:\u0915", U"1:\u093F"}},
      {One("\U0001F1EB\U0001F1EE"), {U"0:\U0001F1EB", U"1:\U0001F1EE"}},
      {One("\u2764\uFE0F"), {U"0:\u2764\uFE0F"}},
      // No column of its own: a stand-in of one.
      {One("\U0001FA75"), {U"0:\uFFFD"}},
      {Glyph::FromCodePoint(0x0301), {U"0:\u25CC\u0301"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CellsOf(c.glyph), c.want) << c.glyph.Utf8();
}

TEST(GlyphCellsTest, WhatCursesCannotHoldIsNotSent) {
  // Five code points a cell, as curses keeps them.
  const char32_t marks[] = {U'a', 0x0301, 0x0302, 0x0303, 0x0304, 0x0305, 0x0306};
  EXPECT_EQ(CellsOf(Glyph::FromCodePoints(marks)),
            (std::vector<std::u32string>{U"0:a\u0301\u0302\u0303\u0304"}));
  // An emoji sequence: curses holds its first emoji, the terminal is given
  // all of it.
  // (Text splits such a sequence into its parts; a glyph may hold it whole.)
  for (const char* family : {"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                             "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
                             "\U0001F3F3\uFE0F\u200D\U0001F308"}) {
    const std::u32string points = test_support::CodePointsOf(family);
    const Glyph g = OfPoints(points, 2);
    std::array<TerminalCellText, 2> cells;
    ASSERT_EQ(GlyphCells(g, cells), 1) << family;
    EXPECT_TRUE(cells[0].joined) << family;
    EXPECT_EQ(JoinedUtf8(g, cells[0]), family);
    EXPECT_EQ(cells[0].text[0], static_cast<wchar_t>(g.CodePoint()));
    EXPECT_NE(cells[0].text[static_cast<std::size_t>(cells[0].count - 1)], L'\u200D');
  }
  // A joiner that ends a glyph (a longer sequence goes on in the next) is
  // not sent, or the terminal would join the next glyph to this one.
  const char32_t cut[] = {0x1F468, 0x200D};
  EXPECT_EQ(CellsOf(Glyph::FromCodePoints(cut)), (std::vector<std::u32string>{U"0:\U0001F468"}));
}

TEST(SendingOfTest, EachGlyphInItsColumnsOnTheTerminalsRules) {
  const ClusterRules parts{};
  ClusterRules joined_sequences;
  joined_sequences.joiner_joins = true;
  ClusterRules tones_selectors_marks;
  tones_selectors_marks.modifier_joins = true;
  tones_selectors_marks.selector_widens = true;
  tones_selectors_marks.spacing_mark_joins = true;
  const std::u32string family = U"\U0001F468\u200D\U0001F469\u200D\U0001F467";
  struct Case {
    const char* what;
    Glyph glyph;
    ClusterRules rules;
    std::u32string curses;  // what curses is given
    std::string by_itself;  // what the terminal is given by itself, if anything
  } cases[] = {
      {"ASCII", Cp437ShownGlyph('A'), tones_selectors_marks, U"A", ""},
      {"a part of a joined sequence, its joiner left out", OfPoints(U"\U0001F468\u200D", 2), parts,
       U"\U0001F468", ""},
      {"a whole sequence, drawn in its parts: its first", OfPoints(family, 2), parts, U"\U0001F468",
       ""},
      {"a whole sequence where it is drawn in one cell", OfPoints(family, 2), joined_sequences,
       family, "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"a selector that would widen a narrow glyph", OfPoints(U"\u2764\uFE0F", 1),
       tones_selectors_marks, U"\u2764", ""},
      {"a selector that widens nothing", OfPoints(U"\u2764\uFE0F", 1), parts, U"\u2764\uFE0F", ""},
      {"a vowel sign the terminal joins", OfPoints(U"\u0915\u093F", 2), tones_selectors_marks,
       U"\u0915\u093F", "\u0915\u093F"},
      {"a vowel sign in a column of its own", OfPoints(U"\u0915\u093F", 2), parts, U"\u0915\u093F",
       ""},
      {"a tone after its emoji, which the terminal would join to it", OfPoints(U"\U0001F3FD", 2),
       tones_selectors_marks, U"\U0001F3FD", "\U0001F3FD"},
      {"a tone drawn by itself", OfPoints(U"\U0001F3FD", 2), parts, U"\U0001F3FD", ""},
  };
  for (const Case& c : cases) {
    const GlyphSending sending = SendingOf(c.glyph, c.rules);
    const std::u32string curses = test_support::CodePointsOf(sending.glyph.Utf8());
    EXPECT_EQ(curses, c.curses) << c.what;
    EXPECT_EQ(sending.by_itself, !c.by_itself.empty()) << c.what;
    EXPECT_EQ(sending.utf8, c.by_itself) << c.what;
    EXPECT_EQ(sending.glyph.Width(), c.glyph.Width()) << c.what;
  }
}

}  // namespace
}  // namespace pelko::terminal
