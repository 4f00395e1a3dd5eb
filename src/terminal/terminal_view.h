// Which cells of the shown page changed since the last render sent them to the
// terminal, so that a render writes only those, and which part of the page
// a terminal of a given size shows.
#pragma once

#include <vector>

#include "screen/display.h"

namespace pelko::terminal {

// Columns first to last (both included) of one row of the page.
struct CellSpan {
  int row;
  int first;
  int last;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// The part of the 80 x 25 page a terminal shows: page rows first_row to
// first_row + rows - 1 on its lines from the top, columns 0 to columns - 1,
// and whether a notice on its last line asks for a larger terminal.
struct TerminalView {
  int first_row = 0;
  int rows = screen::kRows;
  int columns = screen::kColumns;
  bool notice = false;
  friend bool operator==(const TerminalView&, const TerminalView&) = default;
};

// 25 lines or more of 80 columns or more: the whole page at the top left.
// 24 lines of 80 or more, the size most terminals open at: the page without
// its top row, which every screen of both programs gives to the top line of
// a frame, so that nothing a user needs is lost. Smaller: what fits from the
// top left above the notice on the last line.
TerminalView ViewOfTerminal(int lines, int columns);

// The runs of cells, row by row from the top, in which after differs from
// before (glyph or attribute), within page rows first_row to first_row +
// rows - 1 and the left columns that the terminal shows. A span that would
// start on the second half of a wide glyph starts on its first half, since a
// wide glyph is sent whole. REQUIRES: 0 <= first_row, first_row + rows <=
// 25, 0 <= columns <= 80.
std::vector<CellSpan> ChangedSpans(const screen::ScreenImage& before,
                                   const screen::ScreenImage& after, int rows, int columns,
                                   int first_row = 0);

// Every cell within those rows and columns, one span a row: the first render.
std::vector<CellSpan> WholeView(int rows, int columns, int first_row = 0);

}  // namespace pelko::terminal
