/*
 * Draws the main screen once on a headless display and reads back sample cells of each part, their
 * characters and their colours.
 */
#include "editor/main_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config_record.h"
#include "screen/headless_display.h"
#include "screen/screen.h"
#include "support/screen_assert.h"

namespace pelko::editor {
namespace {

using screen::HeadlessDisplay;
using test_support::CellBytes;

config::ConfigRecord Colours() {
  config::ConfigRecord r;
  // Two different attributes, so a part drawn in the other one's colour fails.
  r.FrameColor = 0x1F;
  r.StatusColor = 0x70;
  return r;
}

TEST(MainScreenTest, FrameBannerDividersAndStatusRows) {
  HeadlessDisplay d;
  screen::Screen s(d);
  config::ConfigRecord r = Colours();
  DrawMainScreen(s, 0, r);
  EXPECT_EQ(CellBytes(d, 0, 5, 1, 10), "Pelko 3.30");
  EXPECT_EQ(CellBytes(d, 0, 2, 23, 75), std::string(kKeySummary));
  EXPECT_EQ(kKeySummary.size(), 75u);
  EXPECT_EQ(d.CellAt(0, 0, 0).Character(), 0xDA);
  EXPECT_EQ(d.CellAt(0, 79, 22).Character(), 0xD9);
  for (int row : {2, 13}) {
    // The tee pieces 0xC3 and 0xB4 in columns 0 and 79 show that the divider was drawn over the
    // frame's sides, not under them.
    EXPECT_EQ(d.CellAt(0, 0, row).Character(), 0xC3) << "row " << row;
    EXPECT_EQ(d.CellAt(0, 40, row).Character(), 0xC4) << "row " << row;
    EXPECT_EQ(d.CellAt(0, 79, row).Character(), 0xB4) << "row " << row;
    EXPECT_EQ(d.CellAt(0, 40, row).attribute, 0x1F) << "row " << row;
  }
  EXPECT_EQ(d.CellAt(0, 5, 1).attribute, 0x1F);
  for (int col = 0; col < 80; ++col) {
    ASSERT_EQ(d.CellAt(0, col, 23).attribute, 0x70) << "column " << col;
    ASSERT_EQ(d.CellAt(0, col, 24).attribute, 0x70) << "column " << col;
  }
  // 2 blanks, 11 characters and 67 blanks make the 80 columns.
  EXPECT_EQ(CellBytes(d, 0, 0, 24, 80), "  Alt-A-Adopt" + std::string(67, ' '));
}

}  // namespace
}  // namespace pelko::editor
