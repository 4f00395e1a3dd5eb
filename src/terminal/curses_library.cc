#include "terminal/curses_library.h"

#ifdef PELKO_CURSES_SONAME

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pelko::terminal {
namespace {

struct CursesHandle {
  void* library = nullptr;
  std::string error;
};

// Opened once and never closed: the terminal may be opened again, and the
// end of the process still calls into it.
const CursesHandle& Curses() {
  static const CursesHandle handle = [] {
    CursesHandle opened;
    opened.library = dlopen(PELKO_CURSES_SONAME, RTLD_LAZY | RTLD_LOCAL);
    if (opened.library == nullptr) {
      const char* error = dlerror();
      opened.error = error != nullptr ? error : PELKO_CURSES_SONAME ": cannot be loaded";
    }
    return opened;
  }();
  return handle;
}

// A symbol of the library or its own dependencies (tinfo). Every call into
// curses comes after LoadCurses succeeded, so a symbol that is missing is a
// library other than the one the program was built against: said, and the
// process ends, since nothing of curses can be trusted then.
void* Symbol(const char* name) {
  const CursesHandle& handle = Curses();
  void* symbol = handle.library != nullptr ? dlsym(handle.library, name) : nullptr;
  if (symbol == nullptr) {
    std::fprintf(stderr, "%s has no %s: %s\n", PELKO_CURSES_SONAME, name,
                 handle.library != nullptr ? "not the library this program was built against"
                                           : handle.error.c_str());
    std::_Exit(127);
  }
  return symbol;
}

template <typename T>
T& Variable(const char* name) {
  return *static_cast<T*>(Symbol(name));
}

}  // namespace

Status LoadCurses() {
  const CursesHandle& handle = Curses();
  return handle.library != nullptr ? Status::Ok() : Status::Failed(ELIBACC, handle.error);
}

namespace curses_variables {
// The names are the library's, not this header's macros.
WINDOW*& Stdscr() {
  static WINDOW** const at = &Variable<WINDOW*>("stdscr");
  return *at;
}
WINDOW*& Curscr() {
  static WINDOW** const at = &Variable<WINDOW*>("curscr");
  return *at;
}
int& Cols() {
  static int* const at = &Variable<int>("COLS");
  return *at;
}
int& Lines() {
  static int* const at = &Variable<int>("LINES");
  return *at;
}
int& Colors() {
  static int* const at = &Variable<int>("COLORS");
  return *at;
}
int& ColorPairs() {
  static int* const at = &Variable<int>("COLOR_PAIRS");
  return *at;
}
cchar_t* Wacs() {
  static cchar_t** const at = &Variable<cchar_t*>("_nc_wacs");
  return *at;
}
}  // namespace curses_variables

}  // namespace pelko::terminal

// The library's functions this program calls, each looking its own up on
// its first call. A name in parentheses is never taken for curses' macro of
// the same name.
#define PELKO_CURSES_CALL(name, ...)                                         \
  static const auto library_function =                                       \
      reinterpret_cast<decltype(&::name)>(::pelko::terminal::Symbol(#name)); \
  return library_function(__VA_ARGS__)

extern "C" {

int(assume_default_colors)(int fg, int bg) {
  PELKO_CURSES_CALL(assume_default_colors, fg, bg);
}
int(clearok)(WINDOW* w, bool on) {
  PELKO_CURSES_CALL(clearok, w, on);
}
int(curs_set)(int visibility) {
  PELKO_CURSES_CALL(curs_set, visibility);
}
int(define_key)(const char* definition, int code) {
  PELKO_CURSES_CALL(define_key, definition, code);
}
void(delscreen)(SCREEN* screen) {
  PELKO_CURSES_CALL(delscreen, screen);
}
int(doupdate)(void) {
  PELKO_CURSES_CALL(doupdate);
}
int(endwin)(void) {
  PELKO_CURSES_CALL(endwin);
}
int(getcchar)(const cchar_t* cell, wchar_t* text, attr_t* attributes, NCURSES_PAIRS_T* pair,
              void* options) {
  PELKO_CURSES_CALL(getcchar, cell, text, attributes, pair, options);
}
bool(has_colors)(void) {
  PELKO_CURSES_CALL(has_colors);
}
int(init_pair)(NCURSES_PAIRS_T pair, NCURSES_COLOR_T fg, NCURSES_COLOR_T bg) {
  PELKO_CURSES_CALL(init_pair, pair, fg, bg);
}
int(intrflush)(WINDOW* w, bool on) {
  PELKO_CURSES_CALL(intrflush, w, on);
}
bool(isendwin)(void) {
  PELKO_CURSES_CALL(isendwin);
}
int(key_defined)(const char* definition) {
  PELKO_CURSES_CALL(key_defined, definition);
}
NCURSES_CONST char*(keyname)(int code) {
  PELKO_CURSES_CALL(keyname, code);
}
int(keypad)(WINDOW* w, bool on) {
  PELKO_CURSES_CALL(keypad, w, on);
}
int(mvcur)(int old_row, int old_column, int row, int column) {
  PELKO_CURSES_CALL(mvcur, old_row, old_column, row, column);
}
SCREEN*(newterm)(const char* type, FILE* out, FILE* in) {
  PELKO_CURSES_CALL(newterm, type, out, in);
}
int(noecho)(void) {
  PELKO_CURSES_CALL(noecho);
}
int(nonl)(void) {
  PELKO_CURSES_CALL(nonl);
}
int(putp)(const char* bytes) {
  PELKO_CURSES_CALL(putp, bytes);
}
int(raw)(void) {
  PELKO_CURSES_CALL(raw);
}
int(set_escdelay)(int ms) {
  PELKO_CURSES_CALL(set_escdelay, ms);
}
SCREEN*(set_term)(SCREEN* screen) {
  PELKO_CURSES_CALL(set_term, screen);
}
int(setcchar)(cchar_t* cell, const wchar_t* text, const attr_t attributes, NCURSES_PAIRS_T pair,
              const void* options) {
  PELKO_CURSES_CALL(setcchar, cell, text, attributes, pair, options);
}
int(start_color)(void) {
  PELKO_CURSES_CALL(start_color);
}
char*(tigetstr)(const char* capability) {
  PELKO_CURSES_CALL(tigetstr, capability);
}
int(typeahead)(int fd) {
  PELKO_CURSES_CALL(typeahead, fd);
}
int(ungetch)(int c) {
  PELKO_CURSES_CALL(ungetch, c);
}
int(vid_attr)(attr_t attributes, NCURSES_PAIRS_T pair, void* options) {
  PELKO_CURSES_CALL(vid_attr, attributes, pair, options);
}
int(wadd_wch)(WINDOW* w, const cchar_t* cell) {
  PELKO_CURSES_CALL(wadd_wch, w, cell);
}
int(wadd_wchnstr)(WINDOW* w, const cchar_t* cells, int n) {
  PELKO_CURSES_CALL(wadd_wchnstr, w, cells, n);
}
int(waddnstr)(WINDOW* w, const char* text, int n) {
  PELKO_CURSES_CALL(waddnstr, w, text, n);
}
int(wattrset)(WINDOW* w, int attributes) {
  PELKO_CURSES_CALL(wattrset, w, attributes);
}
int(werase)(WINDOW* w) {
  PELKO_CURSES_CALL(werase, w);
}
int(wgetch)(WINDOW* w) {
  PELKO_CURSES_CALL(wgetch, w);
}
int(wmove)(WINDOW* w, int row, int column) {
  PELKO_CURSES_CALL(wmove, w, row, column);
}
int(wnoutrefresh)(WINDOW* w) {
  PELKO_CURSES_CALL(wnoutrefresh, w);
}
int(wredrawln)(WINDOW* w, int first, int count) {
  PELKO_CURSES_CALL(wredrawln, w, first, count);
}
void(wtimeout)(WINDOW* w, int ms) {
  PELKO_CURSES_CALL(wtimeout, w, ms);
}

}  // extern "C"

#else  // curses linked with the program

namespace pelko::terminal {

Status LoadCurses() {
  return Status::Ok();
}

}  // namespace pelko::terminal

#endif
