// Curses for the sources of this folder, which include this header in place
// of <curses.h>. Where the build loads curses when a terminal is first opened
// (PELKO_CURSES_SONAME) rather than with the program, a run that never opens
// one (a signature command) neither maps nor binds ncursesw and tinfo, about
// a tenth of its time. The library's functions are then entry points of
// this program that look their own up on first call, and its variables
// (stdscr, COLS, ...) are read through the functions below, under their own
// names.
#pragma once

#include <curses.h>

#include "base/status.h"

namespace pelko::terminal {

// Loads curses when it is not loaded yet; Failed, saying why, when it
// cannot be loaded. Before any other curses call.
Status LoadCurses();

}  // namespace pelko::terminal

#ifdef PELKO_CURSES_SONAME

namespace pelko::terminal::curses_variables {
WINDOW*& Stdscr();
WINDOW*& Curscr();
int& Cols();
int& Lines();
int& Colors();
int& ColorPairs();
cchar_t* Wacs();
}  // namespace pelko::terminal::curses_variables

#define stdscr (::pelko::terminal::curses_variables::Stdscr())
#define curscr (::pelko::terminal::curses_variables::Curscr())
#define COLS (::pelko::terminal::curses_variables::Cols())
#define LINES (::pelko::terminal::curses_variables::Lines())
#define COLORS (::pelko::terminal::curses_variables::Colors())
#define COLOR_PAIRS (::pelko::terminal::curses_variables::ColorPairs())
#define _nc_wacs (::pelko::terminal::curses_variables::Wacs())

#endif
