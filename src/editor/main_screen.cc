/*
 * Paints the fixed background in one pass, from the record's frame and status colours, for the
 * editor to draw over.
 */
#include "editor/main_screen.h"

#include <string>

#include "base/version.h"
#include "editor/main_screen_layout.h"

namespace pelko::editor {

void DrawTitle(screen::Screen& screen, uint8_t page, uint8_t attribute) {
  screen.PutString(page, attribute, 5, kTitleRow,
                   "Pelko " + std::string(kPelkoVersion) + " - Sig-Block and Tag-Phrase Editor");
}

void DrawMainScreen(screen::Screen& screen, uint8_t page, const config::ConfigRecord& record) {
  // Scrolling a two-row window by two rows blanks both in StatusColor, so this must come before
  // the key texts are put there.
  screen.ScrollUp(2, record.StatusColor, screen::Rect{0, kKeySummaryRow, 79, kStatusRow});
  // The box comes first: the title and dividers are drawn over it.
  screen.DrawBox(page, screen::Rect{0, 0, 79, kFrameBottomRow}, record.FrameColor);
  DrawTitle(screen, page, record.FrameColor);
  screen.DrawDivider(page, record.FrameColor, 0, 79, kListDividerRow);
  screen.DrawDivider(page, record.FrameColor, 0, 79, kRulerRow);
  screen.PutString(page, record.StatusColor, 2, kKeySummaryRow, kKeySummary);
  screen.PutString(page, record.StatusColor, 2, kStatusRow, kMoreKeys);
}

}  // namespace pelko::editor
