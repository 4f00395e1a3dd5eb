/*
 * Lays a glyph's code points into at most two curses cells, and decides how a glyph goes to a
 * terminal that draws clusters by its own rules. SendingOf works first: it trims the glyph until
 * the terminal draws it within its columns, or sets its UTF-8 aside to be sent without curses.
 * GlyphCells then splits a glyph meant for curses into cells. Both walk the UTF-8 one code point
 * at a time and stop at the first bytes that do not decode.
 */
#include "terminal/terminal_cell_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/code_points.h"
#include "base/cp437.h"
#include "base/terminal_width.h"

namespace pelko::terminal {

namespace {

// Drops c once the cell holds kCellCodePoints. The array has one element more, so the terminator
// GlyphCells writes at text[count] stays in bounds.
void Add(TerminalCellText& cell, char32_t c) {
  if (cell.count >= kCellCodePoints) return;
  cell.text[static_cast<std::size_t>(cell.count++)] = static_cast<wchar_t>(c);
}

}  // namespace

int GlyphCells(const Glyph& g, std::span<TerminalCellText, 2> out) {
  if (g.IsContinuation()) return 0;
  int cells = 0;
  int next_column = 0;  // where a cell after the current one starts
  // A control character left out further on skips the line that sets this, so one between a joiner
  // and the next code point does not undo the join.
  bool after_joiner = false;
  bool closed = false;  // curses has the current cell's text already
  const std::string_view utf8 = g.Utf8();
  std::size_t at = 0;
  while (at < utf8.size()) {
    utf8proc_int32_t u = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + at),
                         static_cast<utf8proc_ssize_t>(utf8.size() - at), &u);
    if (n <= 0) break;  // a glyph holds valid UTF-8; stop rather than guess
    const std::size_t begin = at;
    at += static_cast<std::size_t>(n);
    auto c = static_cast<char32_t>(u);
    int columns = 0;
    bool joins_spacing = false;
    if (IsControlCharacter(c)) {
      if (cells > 0) continue;
      c = c < 0x20 || c == 0x7F ? Cp437ToUnicode(static_cast<uint8_t>(c)) : kReplacementCharacter;
      if (IsControlCharacter(c)) c = ' ';
      columns = 1;
    } else {
      columns = TerminalColumns(c);
      if (after_joiner) {
        joins_spacing = columns > 0;
        columns = 0;
      }
    }
    after_joiner = c == kZeroWidthJoiner;
    if (cells == 0) {
      TerminalCellText& first = out[0];
      first = TerminalCellText{};
      const bool stand_in = columns <= 0;
      if (columns < 0) {
        c = kReplacementCharacter;
        columns = 1;
      } else if (columns == 0) {
        Add(first, kDottedCircle);
        columns = 1;
      }
      Add(first, c);
      first.columns = columns;
      // A stand-in is drawn by curses alone.
      first.utf8_begin = stand_in ? utf8.size() : begin;
      first.utf8_end = stand_in ? utf8.size() : at;
      cells = 1;
      next_column = columns;
      closed = false;
      continue;
    }
    if (columns < 0) continue;
    if (columns == 0) {
      TerminalCellText& cell = out[static_cast<std::size_t>(cells - 1)];
      if (joins_spacing && cell.utf8_begin < utf8.size()) {
        cell.joined = true;
        // For man, joiner, woman the text holds man and joiner by now. The joiner is taken back,
        // which leaves man alone for curses while the UTF-8 range covers all three.
        if (!closed && cell.count > 1 &&
            cell.text[static_cast<std::size_t>(cell.count - 1)] == kZeroWidthJoiner) {
          --cell.count;
        }
        closed = true;
      }
      if (!closed) Add(cell, c);
      // A joiner does not move the end; the code point after it does, so a trailing joiner stays
      // outside the range.
      if (c != kZeroWidthJoiner && cell.utf8_begin < utf8.size()) cell.utf8_end = at;
      continue;
    }
    // A flag is two code points of one column, and 1 + 1 fits a width of 2. One that does not fit
    // ends the walk, so its marks are dropped with it and do not land on the cell before.
    if (cells == 2 || next_column + columns > g.Width()) break;
    TerminalCellText& cell = out[static_cast<std::size_t>(cells++)];
    cell = TerminalCellText{};
    cell.column = next_column;
    cell.columns = columns;
    cell.utf8_begin = begin;
    cell.utf8_end = at;
    Add(cell, c);
    next_column += columns;
    closed = false;
  }
  for (int i = 0; i < cells; ++i) {
    TerminalCellText& cell = out[static_cast<std::size_t>(i)];
    // A joiner with nothing after it in the cell would join what the
    // terminal draws next.
    if (cell.count > 1 && cell.text[static_cast<std::size_t>(cell.count - 1)] == kZeroWidthJoiner) {
      --cell.count;
    }
    cell.text[static_cast<std::size_t>(cell.count)] = L'\0';
  }
  return cells;
}

namespace {

// The code points of a glyph, at most one a byte of it.
struct GlyphPoints {
  std::array<char32_t, Glyph::kMaxBytes> points{};
  std::size_t count = 0;
  std::span<const char32_t> view() const { return std::span(points).first(count); }
};

GlyphPoints CodePointsOf(const Glyph& g) {
  GlyphPoints out;
  const std::string_view utf8 = g.Utf8();
  std::size_t at = 0;
  while (at < utf8.size() && out.count < out.points.size()) {
    utf8proc_int32_t u = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + at),
                         static_cast<utf8proc_ssize_t>(utf8.size() - at), &u);
    if (n <= 0) break;
    out.points[out.count++] = static_cast<char32_t>(u);
    at += static_cast<std::size_t>(n);
  }
  return out;
}

// Whether the terminal draws u as part of the cell written before it.
bool JoinsTheCellBefore(char32_t u, const ClusterRules& rules) {
  const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(u));
  if (rules.modifier_joins && u >= 0x1F3FB && u <= 0x1F3FF) return true;
  return rules.spacing_mark_joins && category == UTF8PROC_CATEGORY_MC;
}

}  // namespace

GlyphSending SendingOf(const Glyph& g, const ClusterRules& rules) {
  GlyphSending sending{g, false, {}};
  // ASCII, most of any screen, is drawn alike everywhere.
  if (g.IsContinuation() || g.Utf8().size() == 1) return sending;
  GlyphPoints all = CodePointsOf(g);
  if (all.count == 0 || TerminalColumns(all.points[0]) <= 0 || IsControlCharacter(all.points[0])) {
    return sending;  // a stand-in or a control, which curses draws alone
  }
  std::size_t count = all.count;
  // Both lambdas read count by reference, so each check below measures what the step before it
  // left.
  auto points = [&] { return std::span<const char32_t>(all.points).first(count); };
  auto drawn = [&] { return ClusterColumns(points(), rules); };
  while (count > 1 && all.points[count - 1] == kZeroWidthJoiner) --count;
  const int width = g.Width();
  if (drawn() > width) {
    // Three emoji drawn in parts take 2 + 2 + 2 = 6 columns against a width of 2; cutting at the
    // first joiner leaves the first emoji.
    count = static_cast<std::size_t>(
        std::find(all.points.begin(), all.points.begin() + count, kZeroWidthJoiner) -
        all.points.begin());
  }
  if (drawn() > width) {
    count = static_cast<std::size_t>(
        std::remove(all.points.begin(), all.points.begin() + count, kEmojiSelector) -
        all.points.begin());
  }
  if (drawn() > width) {
    count =
        static_cast<std::size_t>(std::find_if(all.points.begin() + 1, all.points.begin() + count,
                                              [](char32_t u) { return TerminalColumns(u) != 0; }) -
                                 all.points.begin());
  }
  if (count != all.count) sending.glyph = Glyph::FromCodePoints(points(), width);
  // Curses counts the columns of what it is given by wcwidth; the terminal
  // draws them by its rules.
  if (JoinsTheCellBefore(all.points[0], rules) ||
      drawn() != ClusterColumns(points(), ClusterRules{})) {
    // A letter and a vowel sign the terminal joins count 1 column by its rules and 2 by the
    // default ones. Curses would then be wrong about where the cursor stands, so the terminal gets
    // the bytes directly.
    sending.by_itself = true;
    for (char32_t u : points()) AppendUtf8(sending.utf8, u);
  }
  return sending;
}

}  // namespace pelko::terminal
