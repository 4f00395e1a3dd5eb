/*
 * Compares two screen images cell by cell and gives the runs that differ, or spans over the full
 * width of the rows when there is no earlier frame.
 */
#include "terminal/terminal_frame.h"

namespace pelko::terminal {

namespace {
bool SameCell(const screen::ScreenImage& a, const screen::ScreenImage& b, int index) {
  return a[index] == b[index];
}
}  // namespace

std::vector<CellSpan> ChangedSpans(const screen::ScreenImage& before,
                                   const screen::ScreenImage& after, int rows, int columns) {
  std::vector<CellSpan> spans;
  for (int row = 0; row < rows; ++row) {
    int column = 0;
    while (column < columns) {
      // The stride is the image's full width, not columns, so a narrower terminal still reads the
      // left part of the right row.
      int index = row * screen::kColumns + column;
      if (SameCell(before, after, index)) {
        ++column;
        continue;
      }
      // A changed second half is sent as its whole wide glyph.
      int first = column > 0 && after[index].glyph.IsContinuation() ? column - 1 : column;
      while (column < columns && !SameCell(before, after, row * screen::kColumns + column)) {
        ++column;
      }
      // With cells 5 to 7 changed, column stops at 8, so last is 7.
      spans.push_back({row, first, column - 1});
    }
  }
  return spans;
}

std::vector<CellSpan> WholeFrame(int rows, int columns) {
  std::vector<CellSpan> spans;
  // Without this, zero columns would give spans from 0 to -1.
  if (columns <= 0) return spans;
  for (int row = 0; row < rows; ++row) spans.push_back({row, 0, columns - 1});
  return spans;
}

}  // namespace pelko::terminal
