// The columns a terminal gives a code point. ncurses, terminal multiplexers
// and the pagers mail is read in all count with the C library's wcwidth, so
// the screen's model and the signed block count with it too (utf8proc, which
// differs on thousands of code points, keeps NFC, case and cluster
// boundaries). The widths are those of a UTF-8 locale whatever the process's
// own locale is: every UTF-8 locale of the C library shares one width table.
#pragma once

namespace pelko {

// wcwidth in a UTF-8 locale: 0 for a mark or a joiner, 1, 2, and -1 for a
// code point the C library has no width for (a terminal draws nothing for
// it and does not move), a control character, a surrogate or a value past
// U+10FFFF.
int TerminalColumns(char32_t u);

}  // namespace pelko
