#include "terminal/extended_keys.h"

// term.h defines its capabilities as macros (columns, lines, ...), so it is
// kept to this file; before curses_library.h, which then reaches cur_term.
#include <curses.h>
#include <term.h>

#include <climits>

#include "terminal/curses_library.h"

namespace pelko::terminal {

int LastExtendedKeyCode() {
  // Without an entry to read, every code may be a key's.
  if (cur_term == nullptr) return INT_MAX;
  return KEY_MAX + static_cast<int>(cur_term->type.ext_Strings);
}

}  // namespace pelko::terminal
