/*
 * Runs the help window twice over one filled page. The first run has no key to read, so the
 * exception leaves the window standing and its cells can be checked; after a restore by hand, the
 * second run gets a key and must leave the page as it was.
 */
#include "editor/help_window.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_test_fixture.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "support/screen_assert.h"

namespace pelko::editor {
namespace {

using screen::KeysExhausted;
using test_support::EditorFixture;
namespace key = screen::key;
using test_support::FillPattern;

TEST(HelpWindowTest, ShowsNineteenLinesThenRestoresEveryCell) {
  EditorFixture f;
  f.record.HelpColor = 0x4E;
  FillPattern(f.screen);
  const screen::ScreenImage before = f.display.Page(0);
  // No key yet: the window stays open for inspection.
  EXPECT_THROW(ShowHelp(f.state), KeysExhausted);
  EXPECT_EQ(f.Cells(2, 13, 16), "Pelko 3.30 Help:");
  ASSERT_EQ(kHelpLines.size(), 19u);
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(f.Cells(4 + i, 5, 32), std::string(kHelpLines[i])) << "row " << 4 + i;
    EXPECT_EQ(kHelpLines[i].size(), 32u) << "row " << 4 + i;
  }
  // CellAt takes page, column, row, whereas Cells takes row, column, length. 0xDA and 0xD9 are the
  // top left and bottom right corners in code page 437.
  EXPECT_EQ(f.display.CellAt(0, 3, 1).Character(), 0xDA);
  EXPECT_EQ(f.Cells(22, 5, 32), "Adopt Tag from Reply       Alt-A");
  EXPECT_EQ(f.display.CellAt(0, 38, 23).Character(), 0xD9);
  EXPECT_EQ(f.display.CellAt(0, 20, 24).attribute, screen::kShadowAttribute);
  EXPECT_EQ(f.display.CellAt(0, 3, 3).Character(), 0xC3);
  EXPECT_EQ(f.display.CellAt(0, 20, 10).attribute, 0x4E);
  // The image holds 80 cells to a row, so column 39 of row 10 is cell 839. The box ends at column
  // 38.
  EXPECT_NE(f.display.CellAt(0, 39, 10), before[10 * 80 + 39]) << "the shadow covers column 39";

  // Put back what the interrupted window covered, then open it properly.
  f.screen.RestoreRect(0, screen::Rect{0, 0, 40, 24}, f.state.popup_image.image());
  ASSERT_EQ(f.display.Page(0), before);
  // F1 has no character, so the read that closes the window keeps its scan code pending.
  f.display.PushKey(key::F(1));
  EXPECT_TRUE(ShowHelp(f.state));
  EXPECT_EQ(f.display.Page(0), before);
  EXPECT_EQ(f.state.keys.pending_scan, 0x3B) << "F1 leaves its scan code for the editor";
}

}  // namespace
}  // namespace pelko::editor
