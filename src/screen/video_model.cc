/*
 * Keeps the display's pages in memory and turns cursor positions into cell indexes, row * 80 +
 * column. Writers and scrolls get their page from Writable, which makes a missing one, while
 * readers take a missing page as blank cells and make nothing. Writes and scrolls work on one row
 * at a time through RowOf, so a wide glyph is dealt with inside its own row. Page numbers given by
 * callers wrap modulo kPages, and scrolls act on the page ShowPage chose last.
 */
#include "screen/video_model.h"

#include <algorithm>
#include <cstdio>

#include "screen/cell_row.h"

namespace pelko::screen {

namespace {
// Row 3 gives cells 240 to 319. The row is not checked here, so callers must keep it within 0 to
// kRows - 1.
std::span<Cell> RowOf(ScreenImage& cells, int row) {
  return std::span<Cell>(cells).subspan(static_cast<std::size_t>(row * kColumns), kColumns);
}

const ScreenImage& BlankPage() {
  // Built once, at the first call, and shared by all models, so reading a page never written costs
  // no image of its own.
  static const ScreenImage blank = [] {
    ScreenImage image;
    image.fill(Cell{});
    return image;
  }();
  return blank;
}
}  // namespace

ScreenImage& VideoModel::Writable(uint8_t page) {
  auto& slot = pages_[page % kPages];
  if (slot == nullptr) [[unlikely]] {
    slot = std::make_unique<ScreenImage>(BlankPage());
  }
  return *slot;
}

VideoModel::VideoModel() = default;

// The span points into the page's own storage. Assigning another model keeps that storage if the
// other has a page 0 and frees it if not, so take the cells again after an assignment.
std::span<Cell, kPageCells> VideoModel::DirectCells() {
  return Writable(0);
}

// The members' default values are set first, so the assignment finds every page null and only
// makes those the other model has.
VideoModel::VideoModel(const VideoModel& other) {
  *this = other;
}

VideoModel& VideoModel::operator=(const VideoModel& other) {
  if (this == &other) return *this;
  for (int page = 0; page < kPages; ++page) {
    const auto& from = other.pages_[static_cast<std::size_t>(page)];
    auto& to = pages_[static_cast<std::size_t>(page)];
    if (from == nullptr) {
      to.reset();
    } else if (to == nullptr) {
      to = std::make_unique<ScreenImage>(*from);
    } else {
      *to = *from;
    }
  }
  cursors_ = other.cursors_;
  cursor_shape_ = other.cursor_shape_;
  shown_page_ = other.shown_page_;
  return *this;
}

const ScreenImage& VideoModel::Page(uint8_t page) const {
  const auto& slot = pages_[page % kPages];
  return slot == nullptr ? BlankPage() : *slot;
}

void VideoModel::WriteCharAttr(uint8_t page, const Glyph& glyph, uint8_t attribute,
                               uint16_t count) {
  ScreenImage& cells = Writable(page);
  const Cursor& cursor = cursors_[page % kPages];
  // MoveCursor stores positions unchecked, so the index may run on into a later row or off the
  // page: column 85 in row 3 is cell 325, column 5 of row 4.
  int index = cursor.row * kColumns + cursor.column;
  if (count == 1 && index < kPageCells) {
    WriteCellFast(RowOf(cells, index / kColumns), static_cast<std::size_t>(index % kColumns), glyph,
                  attribute);
    return;
  }
  if (glyph.Width() == 1) {
    // Row by row: only the wide glyphs at the ends of a run can lose a half.
    const Cell cell{glyph, attribute};
    int left = count;
    while (left > 0 && index < kPageCells) {
      const int column = index % kColumns;
      // A run of 100 from column 70 goes as 10, 80 and 10 cells.
      const int n = std::min(left, kColumns - column);
      std::span<Cell> row = RowOf(cells, index / kColumns);
      const auto first = static_cast<std::size_t>(column);
      ReleaseOutside(row, first, first + static_cast<std::size_t>(n) - 1);
      std::fill_n(row.begin() + column, n, cell);
      index += n;
      left -= n;
    }
    return;
  }
  for (int n = 0; n < count && index < kPageCells; ++n) {
    // WriteCell tells how many cells to move on, because count is in glyphs and a wide one takes
    // two.
    index += WriteCell(RowOf(cells, index / kColumns), index % kColumns, glyph, attribute);
  }
}

void VideoModel::WriteCp437Run(uint8_t page, int index, std::string_view bytes, uint8_t attribute) {
  if (index < 0 || index >= kPageCells || bytes.empty()) return;
  ScreenImage& cells = Writable(page);
  // Five bytes from index 1998 end at 2000: two are written, and the cursor is left at column 79,
  // row 24.
  const int end = std::min<int>(kPageCells, index + static_cast<int>(bytes.size()));
  for (int at = index; at < end; ++at) {
    const Glyph& g =
        Cp437ShownGlyph(static_cast<uint8_t>(bytes[static_cast<std::size_t>(at - index)]));
    WriteCellFast(RowOf(cells, at / kColumns), static_cast<std::size_t>(at % kColumns), g,
                  attribute);
  }
  // Where one move and one write a cell would have left it.
  cursors_[page % kPages] = Cursor{static_cast<uint8_t>((end - 1) % kColumns),
                                   static_cast<uint8_t>((end - 1) / kColumns)};
}

void VideoModel::WriteGlyphRun(uint8_t page, int index, std::span<const Glyph> glyphs,
                               uint8_t attribute) {
  if (index < 0 || index >= kPageCells || glyphs.empty()) return;
  ScreenImage& cells = Writable(page);
  Cursor& cursor = cursors_[page % kPages];
  // The cursor is set at each write, so the last one made leaves it in place. The end of the run
  // is not worked out beforehand, because glyphs may differ in width.
  ForEachRunCell(index, glyphs, [&](int at, const Glyph& g) {
    cursor = Cursor{static_cast<uint8_t>(at % kColumns), static_cast<uint8_t>(at / kColumns)};
    return WriteCellFast(RowOf(cells, at / kColumns), static_cast<std::size_t>(at % kColumns), g,
                         attribute);
  });
}

Cell VideoModel::ReadCharAttr(uint8_t page) {
  // By cell index, like WriteCharAttr, so that a read and a write at the same
  // cursor always meet the same cell; past the page's last cell reads a blank.
  const Cursor& cursor = cursors_[page % kPages];
  int index = cursor.row * kColumns + cursor.column;
  if (index >= kPageCells) return Cell{};
  const auto& slot = pages_[page % kPages];
  return slot == nullptr ? Cell{} : (*slot)[index];
}

void VideoModel::MoveCursor(uint8_t page, uint8_t column, uint8_t row) {
  cursors_[page % kPages] = Cursor{column, row};
}

void VideoModel::ReadCursor(uint8_t page, uint8_t& column, uint8_t& row) const {
  column = cursors_[page % kPages].column;
  row = cursors_[page % kPages].row;
}

void VideoModel::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top,
                          uint8_t right, uint8_t bottom) {
  ScrollRect(true, lines, attribute, left, top, right, bottom);
}

void VideoModel::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top,
                            uint8_t right, uint8_t bottom) {
  ScrollRect(false, lines, attribute, left, top, right, bottom);
}

void VideoModel::ScrollRect(bool up, uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top,
                            uint8_t right, uint8_t bottom) {
  // Clip to the page so that no call can reach outside it.
  int l = std::min<int>(left, kColumns - 1), r = std::min<int>(right, kColumns - 1);
  int t = std::min<int>(top, kRows - 1), b = std::min<int>(bottom, kRows - 1);
  if (l > r || t > b) return;
  ScreenImage& cells = Writable(shown_page_);
  int height = b - t + 1;
  // n stays within 1 to height. At n == height the move loops below do not run and every row is
  // blanked.
  int n = (lines == 0 || lines >= height) ? height : lines;
  const auto from = static_cast<std::size_t>(l), to = static_cast<std::size_t>(r);
  auto move_row = [&](int source, int target) {
    std::span<Cell> dest = RowOf(cells, target);
    // ReleaseOutside has to see the row's old cells, so it goes before the copy; BlankCutEnds
    // deals with the cells just copied in, so it goes after.
    ReleaseOutside(dest, from, to);
    std::span<Cell> src = RowOf(cells, source);
    std::copy(src.begin() + l, src.begin() + r + 1, dest.begin() + l);
    BlankCutEnds(dest, from, to);
  };
  // Copied in, rather than filled cell by cell: one block copy is much
  // cheaper than stores of 33-byte cells.
  std::array<Cell, kColumns> blanks;
  std::fill_n(blanks.begin(), r - l + 1, Cell{Glyph::Blank(), attribute});
  auto blank_row = [&](int row) {
    std::span<Cell> dest = RowOf(cells, row);
    ReleaseOutside(dest, from, to);
    std::copy(blanks.begin(), blanks.begin() + (r - l + 1), dest.begin() + l);
  };
  if (up) {
    // Top row first, so that each source row is read before it is overwritten. With rows 2 to 10
    // and n = 3, rows 2 to 7 take rows 5 to 10, and rows 8 to 10 are blanked.
    for (int row = t; row + n <= b; ++row) move_row(row + n, row);
    for (int row = b - n + 1; row <= b; ++row) blank_row(row);
  } else {
    // Bottom row first for the same reason: rows 10 to 5 take rows 7 to 2, then rows 2 to 4 are
    // blanked.
    for (int row = b; row - n >= t; --row) move_row(row - n, row);
    for (int row = t; row < t + n; ++row) blank_row(row);
  }
}

void VideoModel::ShowPage(uint8_t page) {
  shown_page_ = page % kPages;
}

Cell VideoModel::CellAt(uint8_t page, int column, int row) const {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return Cell{};
  const auto& slot = pages_[page % kPages];
  return slot == nullptr ? Cell{} : (*slot)[row * kColumns + column];
}

std::string VideoModel::RowText(uint8_t page, int row) const {
  std::string out;
  if (row < 0 || row >= kRows) return std::string(kColumns, ' ');
  const ScreenImage& cells = Page(page);
  for (int c = 0; c < kColumns; ++c) cells[row * kColumns + c].glyph.AppendTo(out);
  return out;
}

std::string VideoModel::RowAttributes(uint8_t page, int row) const {
  std::string out;
  char buf[3];
  for (int c = 0; c < kColumns; ++c) {
    // buf holds two digits and the closing null. CellAt checks the row, so one outside the page
    // reads as blank cells here.
    std::snprintf(buf, sizeof buf, "%02X", CellAt(page, c, row).attribute);
    out += buf;
  }
  return out;
}

std::string VideoModel::PageText(uint8_t page) const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    if (r) out += '\n';
    out += RowText(page, r);
  }
  return out;
}

}  // namespace pelko::screen
