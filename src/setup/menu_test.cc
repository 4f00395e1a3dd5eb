/*
 * Drives RunMenu on a headless display with a scripted list of keys and then inspects the cells.
 * When the script runs out, the display throws KeysExhausted, which lets a test look at the menu
 * as it stands while waiting for a key. Most cases share one layout: left 13, top 5, width 5 and
 * three items, so the frame covers columns 13 to 19 and rows 5 to 9, and the shadow reaches column
 * 20 and row 10. The last test exercises the under-image functions directly.
 */
#include "setup/menu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/headless_display.h"
#include "screen/keys.h"
#include "setup/under_image.h"
#include "support/screen_assert.h"
#include "support/strings.h"

namespace pelko::setup {
namespace {

using screen::HeadlessDisplay;
namespace key = screen::key;
using test_support::CellsText;
using test_support::FillPattern;
using test_support::Repeat;

// A run cut short keeps result 0, the same value as Esc, so waiting is what tells the two apart.
struct MenuRun {
  uint8_t result = 0;
  bool waiting = false;  // the key script ran out while the menu waited
};

// Turns the exception into a flag, so callers can go on to check the screen. Changes RunMenu made
// to handle and drawn before the throw remain visible to them.
MenuRun Show(screen::Screen& screen, UnderImage& handle, uint8_t& drawn, uint8_t mode,
             uint8_t start, std::string_view items, uint8_t left = 13, uint8_t top = 5,
             uint8_t width = 5) {
  MenuRun run;
  try {
    const Menu menu{
        .mode = mode, .left = left, .top = top, .width = width, .attribute = 0x70, .items = items};
    run.result = RunMenu(screen, handle, drawn, menu, start);
  } catch (const screen::KeysExhausted&) {
    run.waiting = true;
  }
  return run;
}

TEST(Menu, HighlightExchangesTheNibbles) {
  EXPECT_EQ(HighlightOf(0x70), 0x07);
  EXPECT_EQ(HighlightOf(0x1E), 0x61);
  EXPECT_EQ(HighlightOf(0x8F), 0x78);  // blink bit becomes bright foreground
  EXPECT_EQ(HighlightOf(0x4E), 0x64);
}

TEST(Menu, ThreeOneLetterItemsFrameAndItems) {
  HeadlessDisplay display;
  screen::Screen screen(display);
  UnderImage handle;
  uint8_t drawn = 0;
  MenuRun run = Show(screen, handle, drawn, menu_mode::kNone, 1, "A~B~C");
  // No keys were pushed, so the menu stops at its first read, with everything already drawn.
  ASSERT_TRUE(run.waiting);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(CellsText(display, 0, 13, 5, 7), "┌─────┐");
  EXPECT_EQ(CellsText(display, 0, 13, 6, 7), "│A    │");
  EXPECT_EQ(CellsText(display, 0, 13, 7, 7), "│B    │");
  EXPECT_EQ(CellsText(display, 0, 13, 8, 7), "│C    │");
  EXPECT_EQ(CellsText(display, 0, 13, 9, 7), "└─────┘");
  // Each cell takes two hex digits, hence the doubled column. The 14 digits are the left edge in
  // 70, five highlighted cells in 07 and the right edge in 70.
  EXPECT_EQ(display.RowAttributes(0, 6).substr(13 * 2, 14), "70070707070770");
  EXPECT_EQ(display.RowAttributes(0, 7).substr(13 * 2, 14), Repeat("70", 7));
  // The shadow: row 10 from column 14 to 20, column 20 from row 6 down.
  EXPECT_EQ(display.RowAttributes(0, 10).substr(14 * 2, 14), Repeat("08", 7));
  // The shadow is offset by one cell, so column 13 in its bottom row and row 5 in its right column
  // keep the display's own 07.
  EXPECT_EQ(display.RowAttributes(0, 10).substr(13 * 2, 2), "07");
  EXPECT_EQ(display.RowAttributes(0, 6).substr(20 * 2, 2), "08");
  EXPECT_EQ(display.RowAttributes(0, 5).substr(20 * 2, 2), "07");
  EXPECT_FALSE(handle);  // mode 0 saves nothing
}

TEST(Menu, StartItemBeyondTheItemsBecomesOne) {
  // With three items, 0 and 4 are the nearest values outside the valid range, and 7 lies well
  // beyond it.
  for (uint8_t start : {0, 7, 4}) {
    HeadlessDisplay display;
    screen::Screen screen(display);
    UnderImage handle;
    uint8_t drawn = 0;
    ASSERT_TRUE(Show(screen, handle, drawn, menu_mode::kNone, start, "A~B~C").waiting);
    // Only the five item cells are compared, from column 14, because the frame keeps the menu
    // attribute.
    EXPECT_EQ(display.RowAttributes(0, 6).substr(14 * 2, 10), Repeat("07", 5)) << +start;
    EXPECT_EQ(display.RowAttributes(0, 8).substr(14 * 2, 10), Repeat("70", 5)) << +start;
  }
}

// Each case checks the returned item rather than the screen. Wrapping is tested at both ends: Up
// from 1 gives 3 and Down from 3 gives 1.
TEST(Menu, KeysMoveWrapAndChoose) {
  struct Case {
    const char* what;
    uint8_t start;
    std::vector<uint16_t> keys;
    uint8_t expected;
  } cases[] = {
      {"Enter at once", 2, {key::kEnter}, 2},
      {"Up on item 1 goes to the last", 1, {key::kUp, key::kEnter}, 3},
      {"Down on the last goes to item 1", 3, {key::kDown, key::kEnter}, 1},
      {"Down twice", 1, {key::kDown, key::kDown, key::kEnter}, 3},
      {"Home", 3, {key::kHome, key::kEnter}, 1},
      {"End", 1, {key::kEnd, key::kEnter}, 3},
      {"other keys change nothing",
       2,
       {key::kLeft, screen::CharKey('q'), key::F(2), key::kEnter},
       2},
      {"scan code alone", 1, {screen::KeyCode(screen::scan::kEnd, '1'), key::kEnter}, 3},
      {"Esc", 2, {key::kDown, key::kEsc}, 0},
      // ♪ and ← as typed: the CP437 glyphs of 13 and 27, without a scan code.
      {"typed glyphs of Enter and Esc",
       1,
       {screen::KeyCode(0, 13), screen::KeyCode(0, 27), key::kDown, key::kEnter},
       2},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    for (uint16_t k : test.keys) display.PushKey(k);
    screen::Screen screen(display);
    UnderImage handle;
    // Mode kNone saves nothing itself, so the Esc case gets its image from here. The rectangle is
    // the one RunMenu computes for this layout.
    SaveUnder(screen, handle, 13, 5, 20, 10);
    uint8_t drawn = 0;
    MenuRun run = Show(screen, handle, drawn, menu_mode::kNone, test.start, "A~B~C");
    EXPECT_FALSE(run.waiting) << test.what;
    EXPECT_EQ(run.result, test.expected) << test.what;
  }
}

TEST(Menu, OnlyOneItemIsHighlighted) {
  // Two Downs and no Enter: the menu is left waiting with item 3 highlighted, and items 1 and 2
  // must be back in the plain attribute.
  HeadlessDisplay display{key::kDown, key::kDown};
  screen::Screen screen(display);
  UnderImage handle;
  uint8_t drawn = 0;
  ASSERT_TRUE(Show(screen, handle, drawn, menu_mode::kNone, 1, "A~B~C").waiting);
  EXPECT_EQ(display.RowAttributes(0, 6).substr(14 * 2, 2), "70");
  EXPECT_EQ(display.RowAttributes(0, 7).substr(14 * 2, 2), "70");
  EXPECT_EQ(display.RowAttributes(0, 8).substr(14 * 2, 2), "07");
}

TEST(Menu, AnOverlayDrawsAfterEveryWriteOfAnItem) {
  HeadlessDisplay display{key::kDown, key::kDown};
  screen::Screen screen(display);
  UnderImage handle;
  uint8_t drawn = 0;
  // Records the item numbers in call order, so the test checks the sequence of redraws as well as
  // the final cells.
  std::vector<int> written;
  ItemOverlay overlay = [&](screen::Screen& on, uint8_t item, uint8_t column, uint8_t row) {
    written.push_back(item);
    // The item text starts one column inside the frame, and item 1 stands one row below its top.
    EXPECT_EQ(column, 14);
    EXPECT_EQ(row, 5 + item);
    // Column 18 is the last of the item's five cells, so a later write of the item text would
    // erase the star unless the overlay ran again.
    on.PutCell(0, 0x4E, static_cast<uint8_t>(column + 4), row, '*');
  };
  // Calls RunMenu directly because Show has no parameter for an overlay; the missing third key
  // ends the call with the exception.
  EXPECT_THROW(RunMenu(screen, handle, drawn,
                       Menu{.left = 13,
                            .top = 5,
                            .width = 5,
                            .attribute = 0x70,
                            .items = "A~B~C",
                            .overlay = overlay},
                       1),
               screen::KeysExhausted);
  // All three drawn, item 1 highlighted; each Down: the new one, then the old.
  EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 1, 2, 1, 3, 2}));
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(CellsText(display, 0, 18, row, 1), "*") << row;
    EXPECT_EQ(display.RowAttributes(0, row).substr(18 * 2, 2), "4E") << row;
  }
  // Eight digits cover four cells only, as the fifth belongs to the overlay and has its own
  // colour.
  EXPECT_EQ(display.RowAttributes(0, 8).substr(14 * 2, 8), Repeat("07", 4));
  EXPECT_EQ(display.RowAttributes(0, 7).substr(14 * 2, 8), Repeat("70", 4));
}

TEST(Menu, SecondCallWithDrawnCounterLeavesTheFrame) {
  HeadlessDisplay display{key::kEnter, key::kEnter};
  screen::Screen screen(display);
  UnderImage handle;
  uint8_t drawn = 0;
  EXPECT_EQ(Show(screen, handle, drawn, menu_mode::kNone, 1, "A~B~C").result, 1);
  // Mark the frame; a redraw of the frame would wipe the marks.
  screen.PutString(0, 0x1F, 13, 5, "##");
  // Column 19 is the right edge of the frame, beside the second item. Item writes cover columns 14
  // to 18, so only a new frame could remove this mark.
  screen.PutString(0, 0x1F, 19, 7, "#");
  EXPECT_EQ(Show(screen, handle, drawn, menu_mode::kNone, 1, "X~Y~Z").result, 1);
  // Still 1, since the counter is raised only when the frame is drawn.
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(CellsText(display, 0, 13, 5, 7), "##────┐");
  EXPECT_EQ(CellsText(display, 0, 13, 6, 7), "│X    │");
  EXPECT_EQ(CellsText(display, 0, 13, 7, 7), "│Y    #");
  EXPECT_EQ(CellsText(display, 0, 13, 8, 7), "│Z    │");
}

TEST(Menu, EscRestoresEvenWithModeZeroAndEmptiesTheHandle) {
  HeadlessDisplay display{key::kDown, key::kEsc};
  screen::Screen screen(display);
  FillPattern(screen);
  // A copy of the page, taken before the menu draws, to compare with afterwards.
  screen::ScreenImage before = display.Page(0);
  UnderImage handle;
  SaveUnder(screen, handle, 13, 5, 20, 10);
  ASSERT_TRUE(handle);
  uint8_t drawn = 0;
  EXPECT_EQ(Show(screen, handle, drawn, menu_mode::kNone, 1, "A~B~C").result, 0);
  EXPECT_FALSE(handle);
  // Comparing the whole page also proves that the shadow's column and row were put back.
  EXPECT_EQ(display.Page(0), before);
}

// Ends each run with Enter, because Esc would restore in every mode and hide the differences
// between them.
TEST(Menu, ModesSaveAndRestore) {
  struct Case {
    uint8_t mode;
    bool handle_after_enter;
    bool restored;
  } cases[] = {
      {menu_mode::kNone, false, false},
      {menu_mode::kSave, true, false},
      {menu_mode::kRestore, false, false},  // nothing saved to restore from
      {menu_mode::kBoth, false, true},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display{key::kEnter};
    screen::Screen screen(display);
    FillPattern(screen);
    screen::ScreenImage before = display.Page(0);
    UnderImage handle;
    uint8_t drawn = 0;
    EXPECT_EQ(Show(screen, handle, drawn, test.mode, 1, "A~B~C").result, 1) << +test.mode;
    // Only kSave leaves the image with the caller: kBoth uses it up again on the way out.
    EXPECT_EQ(static_cast<bool>(handle), test.handle_after_enter) << +test.mode;
    // Where nothing is restored the page must differ from the pattern, because the menu is still
    // drawn over it.
    EXPECT_EQ(display.Page(0) == before, test.restored) << +test.mode;
  }
}

// An empty string still makes one blank item, and each separator adds another, so "~" makes two.
// Text beyond five characters is cut without spilling into the next item.
TEST(Menu, ItemTextSplitting) {
  struct Case {
    const char* items;
    std::vector<std::string> rows;  // item texts, width 5
  } cases[] = {
      {"", {"     "}},
      {"~", {"     ", "     "}},
      {"AB~~C", {"AB   ", "     ", "C    "}},
      {"TOOLONGTEXT~X", {"TOOLO", "X    "}},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    screen::Screen screen(display);
    UnderImage handle;
    uint8_t drawn = 0;
    ASSERT_TRUE(Show(screen, handle, drawn, menu_mode::kNone, 1, test.items).waiting);
    int n = static_cast<int>(test.rows.size());
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(CellsText(display, 0, 13, 5 + k, 7), "│" + test.rows[k - 1] + "│")
          << test.items << " item " << k;
    }
    // The bottom edge follows directly after the last item, which confirms the number of items as
    // well as their text.
    EXPECT_EQ(CellsText(display, 0, 13, 6 + n, 7), "└─────┘") << test.items;
  }
}

TEST(Menu, MoreThanTwentyFourItemsShowOnlyTwentyFour) {
  std::string items;
  // Thirty one-letter items, a to z and then a to d; the separator goes before each one except the
  // first.
  for (int k = 0; k < 30; ++k) items += std::string(k ? "~" : "") + static_cast<char>('a' + k % 26);
  HeadlessDisplay display{key::kEnd, key::kEnter};
  screen::Screen screen(display);
  UnderImage handle;
  uint8_t drawn = 1;  // no frame: 24 items and a frame would not fit on the screen
  // End moves to the last item kept, so the result shows that the count stopped at 24. With top 0
  // that item stands on row 24, the last of the screen.
  EXPECT_EQ(Show(screen, handle, drawn, menu_mode::kNone, 1, items, 0, 0, 3).result, 24);
  // The 24th letter is x, padded to the width of 3.
  EXPECT_EQ(CellsText(display, 0, 1, 24, 3), "x  ");
}

TEST(UnderImage, SaveTakesTheWholePageRestoreOnlyTheRectangle) {
  HeadlessDisplay display;
  screen::Screen screen(display);
  FillPattern(screen);
  screen::ScreenImage before = display.Page(0);
  UnderImage handle;
  SaveUnder(screen, handle, 10, 10, 12, 12);
  ASSERT_TRUE(handle);
  // The saved image equals the whole page although the rectangle given is only 3 by 3.
  EXPECT_EQ(*handle, before);
  // Covers the full page, so that whatever shows the pattern afterwards must have come from the
  // restore.
  screen.DrawBox(0, screen::Rect{0, 0, 79, 24}, 0x17);
  RestoreUnder(screen, handle, 10, 10, 12, 12);
  EXPECT_FALSE(handle);
  EXPECT_EQ(display.CellAt(0, 10, 10).Character(), before[10 * 80 + 10].Character());
  // Column 13 is the first one to the right of the rectangle and must keep the box's attribute.
  EXPECT_EQ(display.CellAt(0, 13, 10).attribute, 0x17);
  // An empty handle restores nothing.
  RestoreUnder(screen, handle, 0, 0, 79, 24);
  // The handle was emptied by the first restore, so this second one, over the full page, has to
  // leave the corner unchanged.
  EXPECT_EQ(display.CellAt(0, 0, 0).attribute, 0x17);
}

}  // namespace
}  // namespace pelko::setup
