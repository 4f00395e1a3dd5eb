// The pages of the display in memory: 8 pages of 80 x 25 cells, the shown
// page, a cursor per page and one cursor shape. Every backend keeps its
// display here; this is the truth that both cell paths of the library act on.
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
#include "screen/display.h"

namespace pelko::screen {

class VideoModel : public Display {
 public:
  VideoModel();
  VideoModel(const VideoModel& other);
  VideoModel& operator=(const VideoModel& other);
  ~VideoModel() override = default;

  using Display::WriteCharAttr;
  void WriteCharAttr(uint8_t page, const Glyph& glyph, uint8_t attribute, uint16_t count) override;
  void WriteCp437Run(uint8_t page, int index, std::string_view bytes, uint8_t attribute) override;
  void WriteGlyphRun(uint8_t page, int index, std::span<const Glyph> glyphs,
                     uint8_t attribute) override;
  Cell ReadCharAttr(uint8_t page) override;
  void MoveCursor(uint8_t page, uint8_t column, uint8_t row) override;
  void ReadCursor(uint8_t page, uint8_t& column, uint8_t& row) override;
  uint16_t ReadCursorShape() override { return cursor_shape_; }
  void SetCursorShape(uint16_t shape) override { cursor_shape_ = shape; }
  void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                uint8_t bottom) override;
  void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t left, uint8_t top, uint8_t right,
                  uint8_t bottom) override;
  void ShowPage(uint8_t page) override;
  uint8_t ShownPage() override { return shown_page_; }
  std::span<Cell, kPageCells> DirectCells() override;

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
