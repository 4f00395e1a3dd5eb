/*
 * Pins the widths of single code points, their independence from the process's locale, and the
 * totals of whole clusters under three sets of terminal rules. The numbers rest on the C library's
 * width table, so a library with another table can change them.
 */
#include "base/terminal_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <span>
#include <string>
#include <vector>

namespace pelko {
namespace {

TEST(TerminalWidthTest, TheCLibrarysWidths) {
  struct Case {
    char32_t u;
    int columns;
  };
  const Case cases[] = {
      {U'a', 1},      {U'\u00E9', 1},  {U'\u65E5', 2},      {U'\u4DC0', 2},     {U'\u0301', 0},
      {U'\u200D', 0}, {U'\uFE0F', 0},  {U'\u093F', 1},      {U'\U0001F3FD', 2}, {U'\U0001F1EB', 1},
      {U'\x07', -1},  {U'\u0085', -1}, {U'\U0001FA75', -1}, {0xD800, -1},       {0x110000, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColumns(c.u), c.columns) << std::hex << static_cast<int>(c.u);
  }
}

TEST(TerminalWidthTest, TheSameInAnyLocale) {
  // Copied into a string because a later setlocale may overwrite the text the pointer leads to.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(TerminalColumns(U'\u65E5'), 2);
  EXPECT_EQ(TerminalColumns(U'\u0301'), 0);
  std::setlocale(LC_CTYPE, before.c_str());
}

// The clusters on which terminals differ, as each kind of terminal draws
// them (the columns its cursor moves on).
TEST(TerminalWidthTest, ClusterColumnsByTheTerminalsRules) {
  // The columns in each row below follow this order. The first cluster is four emoji of two
  // columns with joiners of none: 4 x 2 = 8 by plain widths, and 2 once a point after a joiner
  // adds nothing. The last starts with a point of width -1, which counts as 0, so only the x is
  // left.
  const std::u32string clusters[] = {U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
                                     U"\U0001F469\u200D\U0001F4BB",
                                     U"\U0001F44D\U0001F3FD",
                                     U"\u2764\uFE0F",
                                     U"\u0915\u093F",
                                     U"a\u0301",
                                     U"\U0001FA75x"};
  ClusterRules joined;
  joined.joiner_joins = true;
  ClusterRules tones_selectors_marks;
  // These three rules act on different clusters here, so one row can check them together: the
  // thumb goes from 4 to 2, the heart from 1 to 2, the vowel sign's cluster from 2 to 1.
  tones_selectors_marks.modifier_joins = true;
  tones_selectors_marks.selector_widens = true;
  tones_selectors_marks.spacing_mark_joins = true;
  const struct {
    const char* what;
    ClusterRules rules;
    std::vector<int> columns;
  } terminals[] = {
      {"each code point's width", ClusterRules{}, {8, 4, 4, 1, 2, 1, 1}},
      {"joined sequences in one cell", joined, {2, 2, 4, 1, 2, 1, 1}},
      {"tones, selectors and vowel signs joined", tones_selectors_marks, {8, 4, 2, 2, 1, 1, 1}},
  };
  for (const auto& t : terminals) {
    std::vector<int> got;
    for (const std::u32string& c : clusters) {
      got.push_back(ClusterColumns(std::span<const char32_t>(c.data(), c.size()), t.rules));
    }
    EXPECT_EQ(got, t.columns) << t.what;
  }
}

}  // namespace
}  // namespace pelko
