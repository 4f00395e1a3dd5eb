// Which cells of the shown page changed since the frame last sent to the
// terminal, so that a render writes only those.
#pragma once

#include <vector>

#include "screen/display.h"

namespace pelko::terminal {

// Columns first to last (both included) of one row.
struct CellSpan {
  int row;
  int first;
  int last;
  friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// The runs of cells, row by row from the top, in which after differs from
// before (glyph or attribute), within the top rows and left columns that
// the terminal shows. A span that would start on the second half of a wide
// glyph starts on its first half, since a wide glyph is sent whole. REQUIRES: 0 <= rows <= 25, 0 <=
// columns <= 80.
std::vector<CellSpan> ChangedSpans(const screen::ScreenImage& before,
                                   const screen::ScreenImage& after, int rows, int columns);

// Every cell within rows and columns, one span a row: the first frame.
std::vector<CellSpan> WholeFrame(int rows, int columns);

}  // namespace pelko::terminal
