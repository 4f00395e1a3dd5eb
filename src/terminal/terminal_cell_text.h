// The terminal cells a glyph is drawn in. A terminal gives each code point
// with columns of its own a cell and joins the code points of no width (and
// any right after a joiner) to the cell before, and curses takes one such
// cell at a time (a spacing character and the marks after it), so a glyph of
// two narrow code points (a letter and a spacing vowel sign, a flag) is two
// curses cells. Never a control character.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/glyph.h"
#include "base/terminal_width.h"

namespace pelko::terminal {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// What a mark with nothing before it to join is drawn on.
inline constexpr char32_t kDottedCircle = 0x25CC;
// Code points curses keeps in one cell (its CCHARW_MAX).
inline constexpr int kCellCodePoints = 5;

struct TerminalCellText {
  std::array<wchar_t, kCellCodePoints + 1> text{};  // 0-terminated
  int count = 0;
  int column = 0;   // from the glyph's first column
  int columns = 1;  // what the terminal draws it in
  // The cell joins code points with columns of their own after a joiner (an
  // emoji sequence), which curses cannot hold: text keeps what comes before
  // the first such joiner, and the whole cell is the glyph's UTF-8 from
  // utf8_begin to utf8_end, for the terminal itself.
  bool joined = false;
  std::size_t utf8_begin = 0;
  std::size_t utf8_end = 0;
};

// The cells of g, at most one for each of its columns; returns how many (0
// for the continuation). A control character as first code point becomes
// its CP437 PC glyph (C0 and DEL) or the replacement character (C1); one
// among the rest is left out. A first code point the terminal would draw in
// no column is shown by a stand-in of one: the replacement character for
// one the C library has no width for, a dotted circle under a mark. A code
// point past the glyph's columns or the cell's kCellCodePoints, one of no
// width known after the first, and a joiner that ends the glyph (the next
// glyph is drawn by itself) are not sent; the text keeps them all.
int GlyphCells(const Glyph& g, std::span<TerminalCellText, 2> out);

// The whole UTF-8 of a joined cell of g.
inline std::string_view JoinedUtf8(const Glyph& g, const TerminalCellText& cell) {
  return g.Utf8().substr(cell.utf8_begin, cell.utf8_end - cell.utf8_begin);
}

// How a glyph of the model is sent to a terminal that draws clusters by
// `rules`, so that it takes its own columns and no other. Either curses is
// given `glyph` (GlyphCells), the glyph itself or what of it fits its
// columns there; or curses holds blanks in its columns and the terminal is
// given `utf8` there by itself after curses' update: what curses would count
// otherwise than the terminal draws it, or what the terminal would join to
// the cell before.
struct GlyphSending {
  Glyph glyph;
  bool by_itself = false;
  std::string utf8;
};

// A joined sequence is sent whole only where the terminal draws it in the
// glyph's columns; else its first part (a sequence split into its parts by
// the model is a glyph a part, each sent without the joiner that ends it).
// U+FE0F is left out where the terminal would widen the glyph by it, and a
// cluster the terminal draws wider still is cut to its first code point and
// the marks on it.
GlyphSending SendingOf(const Glyph& g, const ClusterRules& rules);

}  // namespace pelko::terminal
