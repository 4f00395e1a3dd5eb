/*
 * Checks TerminalColumns against a table of expected widths, and that the process's own locale
 * does not change them.
 */
#include "base/terminal_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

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
    // The cast makes the code point print as a number; C++20 deletes stream output of char32_t.
    EXPECT_EQ(TerminalColumns(c.u), c.columns) << std::hex << static_cast<int>(c.u);
  }
}

TEST(TerminalWidthTest, TheSameInAnyLocale) {
  // Copied into a string because a later setlocale call may overwrite the storage behind the
  // returned pointer.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(TerminalColumns(U'\u65E5'), 2);
  EXPECT_EQ(TerminalColumns(U'\u0301'), 0);
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace pelko
