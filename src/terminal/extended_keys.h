// How far the key codes of the open terminal's entry reach.
#pragma once

namespace pelko::terminal {

// The highest code curses may give a key of the current terminal: curses
// numbers the entry's extended keys from KEY_MAX on, one number for each of
// its extended strings. INT_MAX when no terminal is set up.
int LastExtendedKeyCode();

}  // namespace pelko::terminal
