// The columns a terminal gives a code point. ncurses, terminal multiplexers
// and the pagers mail is read in all count with the C library's wcwidth, so
// the screen's model and the signed block count with it too (utf8proc, which
// differs on thousands of code points, keeps NFC, case and cluster
// boundaries). The widths are those of a UTF-8 locale whatever the process's
// own locale is: every UTF-8 locale of the C library shares one width table.
#pragma once

#include <span>

namespace pelko {

// wcwidth in a UTF-8 locale: 0 for a mark or a joiner, 1, 2, and -1 for a
// code point the C library has no width for (a terminal draws nothing for
// it and does not move), a control character, a surrogate or a value past
// U+10FFFF.
int TerminalColumns(char32_t u);

// How a terminal draws the clusters on which terminals differ. Each rule off
// is the default, what most terminals, the pagers and the readers do: the
// sum of each code point's wcwidth, a joined sequence drawn as its parts.
struct ClusterRules {
  bool joiner_joins = false;        // a code point right after U+200D adds no columns
  bool modifier_joins = false;      // a skin-tone modifier after an emoji adds none
  bool selector_widens = false;     // U+FE0F makes a one-column symbol two
  bool spacing_mark_joins = false;  // a spacing vowel sign (a spacing mark) adds none
  friend bool operator==(const ClusterRules&, const ClusterRules&) = default;
};

// Columns a terminal of these rules moves on for code points written one
// after the other; a code point it has no width for (-1) moves it none.
int ClusterColumns(std::span<const char32_t> points, const ClusterRules& rules);

// The columns u adds right after `previous` in one cluster, `columns` being
// its own (TerminalColumns) and `previous_columns` those the code point with
// columns before it was drawn in.
int ColumnsAfter(char32_t previous, int previous_columns, char32_t u, int columns,
                 const ClusterRules& rules);

}  // namespace pelko
