// The pages of the display in memory: 8 pages of 80 x 25 cells, the shown
// page, a cursor per page and one cursor shape. This is the truth that both
// cell paths of the library act on, whatever the backend (screen/display.h).
// Writes past the last cell of a page are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "base/glyph.h"
#include "screen/page.h"

namespace pelko::screen {

class VideoModel {
 public:
  VideoModel();
  VideoModel(const VideoModel& other);
  VideoModel& operator=(const VideoModel& other);
  ~VideoModel() = default;

  // Writes the glyph with the attribute count times into consecutive cells
  // from the page's cursor (a wide glyph takes two cells each time); cells
  // past the page's last one are dropped. A continuation written where one
  // stands keeps it (only the attribute changes: a cell read back is written
  // back unchanged); anywhere else it is a blank. The cursor does not move.
  void WriteCharAttr(uint8_t page, const Glyph& glyph, uint8_t attribute, uint16_t count);
  // The same for a CP437 byte.
  void WriteCharAttr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count) {
    WriteCharAttr(page, Cp437ShownGlyph(character), attribute, count);
  }
  // The glyphs of CP437 bytes with the attribute, one cell each from cell
  // index `index` on, as that many moves of the cursor to the next cell and
  // single writes there would leave them: the cursor is left on the last
  // cell written; cells past the page's last one are dropped.
  void WriteCp437Run(uint8_t page, int index, std::string_view bytes, uint8_t attribute);
  // Glyphs into consecutive cells from cell index `index` on, as a move of
  // the cursor and a single write each would leave them; a continuation
  // right after a wide glyph is that glyph's own second cell and is passed
  // over. The cursor is left on the last cell written; cells past the page's
  // last one are dropped.
  void WriteGlyphRun(uint8_t page, int index, std::span<const Glyph> glyphs, uint8_t attribute);
  // The cell at the page's cursor.
  Cell ReadCharAttr(uint8_t page);
  void MoveCursor(uint8_t page, uint8_t column, uint8_t row);
  void ReadCursor(uint8_t page, uint8_t& column, uint8_t& row) const;
  uint16_t ReadCursorShape() const { return cursor_shape_; }
  void SetCursorShape(uint16_t shape) { cursor_shape_ = shape; }
  // Scroll a rectangle of the shown page by lines rows; blanks in the
  // attribute come in. 0 lines, or at least the rectangle's height, blanks it.
  // A wide glyph cut by the rectangle's side becomes a blank.
  void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                uint8_t bottom);
  void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                  uint8_t bottom);
  void ShowPage(uint8_t page);
  uint8_t ShownPage() const { return shown_page_; }
  // The cells of page 0 in place, for the direct path.
  std::span<Cell, kPageCells> DirectCells();

  // Inspection, for backends and tests.
  // A position outside the page reads as a blank in 0x07.
  Cell CellAt(uint8_t page, int column, int row) const;
  const ScreenImage& Page(uint8_t page) const;
  // Row of a page as text: each glyph as UTF-8 once (a continuation adds
  // nothing), so CP437 shows as Cp437ToUnicode gives it.
  std::string RowText(uint8_t page, int row) const;
  // Attributes of a row, two hex digits per cell ("1F1F70...").
  std::string RowAttributes(uint8_t page, int row) const;
  // Whole page: 25 lines of RowText joined by newlines.
  std::string PageText(uint8_t page) const;

 private:
  void ScrollRect(bool up, uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top,
                  uint8_t right, uint8_t bottom);

  // A page is made on its first write (or, for page 0, when the direct path
  // asks for its cells); one never written reads as blank. Most runs use one or two of the eight.
  ScreenImage& Writable(uint8_t page);
  std::array<std::unique_ptr<ScreenImage>, kPages> pages_;
  struct Cursor {
    uint8_t column = 0;
    uint8_t row = 0;
  };
  std::array<Cursor, kPages> cursors_{};
  uint16_t cursor_shape_ = NormalCursor;
  uint8_t shown_page_ = 0;
};

// The CP437 table lives in base; screen code keeps its short names.
using pelko::AppendUtf8;
using pelko::Cp437ToUnicode;
using pelko::UnicodeToCp437;

}  // namespace pelko::screen
