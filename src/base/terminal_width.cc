/*
 * Measures code points with the C library under a UTF-8 locale of its own, then adds them up over
 * a cluster. ClusterColumns walks the points, takes each one's own width and lets ColumnsAfter
 * correct it by the rules, given what came before. The locale object is the only shared state.
 */
#include "base/terminal_width.h"

#include <locale.h>
#include <utf8proc.h>

#include <algorithm>
#include <cwchar>
#include <span>

#include "base/code_points.h"

namespace pelko {

namespace {

// Made once and never changed: the C library's UTF-8 character type.
locale_t Utf8Locale() {
  // Tried in this order; the result stays null when neither locale exists, so the caller must test
  // it.
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (made == static_cast<locale_t>(nullptr)) {
      made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
    }
    return made;
  }();
  return locale;
}

}  // namespace

int TerminalColumns(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return 1;
  if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return -1;
  const locale_t utf8 = Utf8Locale();
  if (utf8 == static_cast<locale_t>(nullptr)) {
    // A system without a UTF-8 locale has no terminal that draws UTF-8
    // either; utf8proc's widths are the nearest guess.
    const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(u));
    return IsControlCharacter(u) ? -1 : width;
  }
  // uselocale changes the calling thread only, so other threads keep their locale; the previous
  // one must be put back before returning.
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(u));
  uselocale(previous);
  return width;
}

namespace {

bool IsSkinToneModifier(char32_t u) {
  return u >= 0x1F3FB && u <= 0x1F3FF;
}

bool IsSpacingMark(char32_t u) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(u)) == UTF8PROC_CATEGORY_MC;
}

}  // namespace

int ColumnsAfter(char32_t previous, int previous_columns, char32_t u, int columns,
                 const ClusterRules& rules) {
  if (columns < 0) columns = 0;
  if (rules.joiner_joins && previous == kZeroWidthJoiner) return 0;
  if (rules.modifier_joins && IsSkinToneModifier(u) && previous_columns > 0) return 0;
  if (rules.spacing_mark_joins && IsSpacingMark(u) && previous_columns > 0) return 0;
  // The symbol's own column is already in the total, so one more makes two.
  if (rules.selector_widens && u == kEmojiSelector && previous_columns == 1) return 1;
  return columns;
}

int ClusterColumns(std::span<const char32_t> points, const ClusterRules& rules) {
  int total = 0;
  int last = 0;  // the columns of the code point before, as drawn
  for (std::size_t i = 0; i < points.size(); ++i) {
    const char32_t u = points[i];
    int columns = std::max(TerminalColumns(u), 0);
    if (i > 0) columns = ColumnsAfter(points[i - 1], last, u, columns, rules);
    total += columns;
    // Zero-width points leave last alone, so a modifier after one still sees the symbol's columns.
    // A selector that added 1 leaves a symbol two wide, so a second selector adds nothing.
    if (columns > 0) last = u == kEmojiSelector ? 2 : columns;
  }
  return total;
}

}  // namespace pelko
