#include "terminal/extended_keys.h"

// term.h defines its capabilities as macros (columns, lines, ...), so it is
// kept to this file.
#include <curses.h>
#include <term.h>

#include <climits>

namespace pelko::terminal {

int LastExtendedKeyCode() {
  // Without an entry to read, every code may be a key's.
  if (cur_term == nullptr) return INT_MAX;
  return KEY_MAX + static_cast<int>(cur_term->type.ext_Strings);
}

}  // namespace pelko::terminal
