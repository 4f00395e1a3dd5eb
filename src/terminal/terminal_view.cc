/*
 * Works out which part of the page fits a terminal and which runs of cells to send. ChangedSpans
 * and WholeView take the row count, width and first row that a TerminalView holds. No state is
 * kept between calls, so the caller supplies both images.
 */
#include "terminal/terminal_view.h"

#include <algorithm>

namespace pelko::terminal {

namespace {
bool SameCell(const screen::ScreenImage& a, const screen::ScreenImage& b, int index) {
  return a[index] == b[index];
}
}  // namespace

TerminalView ViewOfTerminal(int lines, int columns) {
  if (columns >= screen::kColumns && lines >= screen::kRows) return {};
  if (columns >= screen::kColumns && lines == screen::kRows - 1) {
    return {.first_row = 1, .rows = screen::kRows - 1};
  }
  // A tall but narrow terminal also ends here: 60 lines of 79 columns give 25 rows, 79 columns and
  // the notice. The lower clamp turns 0 lines into 0 rows, not -1.
  return {.first_row = 0,
          .rows = std::clamp(lines - 1, 0, screen::kRows),
          .columns = std::clamp(columns, 0, screen::kColumns),
          .notice = true};
}

std::vector<CellSpan> ChangedSpans(const screen::ScreenImage& before,
                                   const screen::ScreenImage& after, int rows, int columns,
                                   int first_row) {
  std::vector<CellSpan> spans;
  for (int row = first_row; row < first_row + rows; ++row) {
    int column = 0;
    while (column < columns) {
      int index = row * screen::kColumns + column;
      if (SameCell(before, after, index)) {
        ++column;
        continue;
      }
      // A changed second half is sent as its whole wide glyph.
      int first = column > 0 && after[index].glyph.IsContinuation() ? column - 1 : column;
      // The cell at column is already known to differ, so this advances at least once and last is
      // never below first.
      while (column < columns && !SameCell(before, after, row * screen::kColumns + column)) {
        ++column;
      }
      spans.push_back({row, first, column - 1});
    }
  }
  return spans;
}

std::vector<CellSpan> WholeView(int rows, int columns, int first_row) {
  std::vector<CellSpan> spans;
  if (columns <= 0) return spans;
  for (int row = first_row; row < first_row + rows; ++row) spans.push_back({row, 0, columns - 1});
  return spans;
}

}  // namespace pelko::terminal
