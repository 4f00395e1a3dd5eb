/*
 * Checks the palette window in two ways: the step functions directly on attribute bytes, and the
 * whole window through scripted keys on a headless display. A script without a final Enter or Esc
 * makes the window run out of keys while it is still drawn, and the tests use that to look at its
 * cells. Expected positions are written out as numbers here, not taken from the window's own
 * constants, so a moved box or line shows up as a failure.
 */
#include "setup/palette.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/screen_assert.h"
#include "support/strings.h"

namespace pelko::setup {
namespace {

using screen::HeadlessDisplay;
namespace key = screen::key;
using test_support::CellsText;
using test_support::FillPattern;
using test_support::Repeat;

// The sample line lies two rows under the box's top at 12 and two columns right of its left edge
// at 31.
constexpr int kSampleRow = 14;
constexpr int kSampleLeft = 33;
constexpr int kSampleWidth = 34;

std::string Attributes(const screen::VideoModel& display, int row, int from, int count) {
  // RowAttributes gives two hex digits a cell, so column and count are doubled: 34 cells from
  // column 33 are 68 characters from position 66.
  return display.RowAttributes(0, row).substr(static_cast<std::size_t>(from) * 2,
                                              static_cast<std::size_t>(count) * 2);
}

std::string Hex(uint8_t attribute) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The braces build a string of two characters, high digit first, in the same form as
  // RowAttributes. Comparing such strings also makes a failure print the attribute in hex.
  return {kDigits[attribute >> 4], kDigits[attribute & 0x0F]};
}

struct PaletteRun {
  bool kept = false;
  bool waiting = false;  // the key script ran out while the window waited
};

// Pushes the whole script before the window opens. The display belongs to the caller and outlives
// the Screen made here, so its cells can be read after the return. When the keys run out, the
// exception leaves RunPalette before it restores the screen or stores the trial, and kept stays
// false.
PaletteRun Open(HeadlessDisplay& display, uint8_t& attribute, const std::vector<uint16_t>& keys) {
  for (uint16_t k : keys) display.PushKey(k);
  screen::Screen screen(display);
  PaletteRun run;
  try {
    run.kept = RunPalette(screen, "Tag-Phrases", attribute);
  } catch (const screen::KeysExhausted&) {
    run.waiting = true;
  }
  return run;
}

TEST(Palette, StepsWrapAndKeepTheOtherBits) {
  // A step of 0 leaves its half alone, so one row can test either function or both. 0xF3 with a
  // background step of 1 goes from 7 to 0 and keeps bit 7, giving 0x83.
  struct Case {
    uint8_t attribute;
    int foreground_step;
    int background_step;
    uint8_t expected;
  } cases[] = {
      {0x1B, -1, 0, 0x1A}, {0x1B, 1, 0, 0x1C}, {0x10, -1, 0, 0x1F}, {0x1F, 1, 0, 0x10},
      {0x8F, 1, 0, 0x80},  {0x17, 1, 0, 0x18}, {0x1E, 0, 1, 0x2E},  {0x1E, 0, -1, 0x0E},
      {0x0E, 0, -1, 0x7E}, {0x7E, 0, 1, 0x0E}, {0xF3, 0, 1, 0x83},  {0x83, 0, -1, 0xF3},
      {0x4E, 16, 8, 0x4E},  // a whole round of either comes back
  };
  for (const Case& test : cases) {
    const uint8_t stepped =
        StepBackground(StepForeground(test.attribute, test.foreground_step), test.background_step);
    EXPECT_EQ(Hex(stepped), Hex(test.expected))
        << Hex(test.attribute) << " " << test.foreground_step << " " << test.background_step;
  }
}

TEST(Palette, WindowLayout) {
  HeadlessDisplay display;
  uint8_t attribute = 0x1E;
  // With no keys the window stops at its first wait, drawn in full and not yet taken away.
  ASSERT_TRUE(Open(display, attribute, {}).waiting);
  // Each row is read over the box's 38 columns, 31 to 68. Here a corner, the title of 13 with its
  // blanks, 23 line cells and a corner make up the 38.
  EXPECT_EQ(CellsText(display, 0, 31, 12, 38), "┌ Tag-Phrases " + Repeat("─", 23) + "┐");
  EXPECT_EQ(CellsText(display, 0, 31, 13, 38), "│" + std::string(36, ' ') + "│");
  EXPECT_EQ(CellsText(display, 0, 31, kSampleRow, 38),
            "│ " + std::string(11, ' ') + "Sample Text" + std::string(12, ' ') + " │");
  EXPECT_EQ(CellsText(display, 0, 31, 15, 38), "│" + std::string(36, ' ') + "│");
  EXPECT_EQ(CellsText(display, 0, 31, 16, 38),
            "│ ←→ Foreground" + std::string(8, ' ') + "↑↓ Background │");
  EXPECT_EQ(CellsText(display, 0, 31, 17, 38),
            "│ Enter Keep" + std::string(14, ' ') + "Esc Cancel │");
  EXPECT_EQ(CellsText(display, 0, 31, 18, 38), "└" + Repeat("─", 36) + "┘");
  EXPECT_EQ(Attributes(display, kSampleRow, kSampleLeft, kSampleWidth), Repeat("1E", 34));
  // The border and the blank beside it keep the menu colour; the trial colour must not spill over
  // the 34 sample cells on either side.
  EXPECT_EQ(Attributes(display, kSampleRow, 31, 2), "7070");
  EXPECT_EQ(Attributes(display, kSampleRow, 67, 2), "7070");
  EXPECT_EQ(Attributes(display, 16, 31, 38), Repeat("70", 38));
  // The shadow: column 69 from row 13 down, row 19 from column 32.
  EXPECT_EQ(Attributes(display, 13, 69, 1), "08");
  EXPECT_EQ(Attributes(display, 19, 32, 38), Repeat("08", 38));
  // The shadow begins one row below the top, so the cell right of the upper corner is untouched.
  EXPECT_EQ(Attributes(display, 12, 69, 1), "07");
}

TEST(Palette, KeysStepTheTrialAndEnterKeepsIt) {
  // The row "both" goes 0x1E, 0x2E, 0x2D, 0x1D, 0x0D: the two halves step independently, in
  // whatever order the keys come. A row that ends in Esc must give back its first value.
  struct Case {
    const char* what;
    uint8_t before;
    std::vector<uint16_t> keys;
    uint8_t after;
  } cases[] = {
      {"Left", 0x1B, {key::kLeft, key::kEnter}, 0x1A},
      {"Right twice", 0x1B, {key::kRight, key::kRight, key::kEnter}, 0x1D},
      {"Left from 0 wraps", 0x70, {key::kLeft, key::kEnter}, 0x7F},
      {"Right from 15 wraps", 0x7F, {key::kRight, key::kEnter}, 0x70},
      {"Up", 0x1E, {key::kUp, key::kEnter}, 0x2E},
      {"Down from 0 wraps", 0x0E, {key::kDown, key::kEnter}, 0x7E},
      {"Up from 7 wraps, bit 7 kept", 0xF1, {key::kUp, key::kEnter}, 0x81},
      {"eight Ups come round",
       0x9A,
       {key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp,
        key::kEnter},
       0x9A},
      {"both", 0x1E, {key::kUp, key::kLeft, key::kDown, key::kDown, key::kEnter}, 0x0D},
      {"Enter at once", 0x4F, {key::kEnter}, 0x4F},
      {"Esc after steps", 0x1B, {key::kLeft, key::kUp, key::kEsc}, 0x1B},
      {"other keys",
       0x1B,
       {key::kHome, key::kEnd, key::kPgUp, screen::CharKey('q'), key::F(2), key::kEnter},
       0x1B},
      {"scan code alone", 0x1B, {screen::KeyCode(screen::scan::kRight, '6'), key::kEnter}, 0x1C},
      // ♪ and ← as typed: the CP437 glyphs of 13 and 27, without a scan code.
      {"typed glyphs of Enter and Esc",
       0x1B,
       {screen::KeyCode(0, 13), screen::KeyCode(0, 27), key::kLeft, key::kEnter},
       0x1A},
      {"typed glyphs then Esc",
       0x1B,
       {screen::KeyCode(0, 27), key::kLeft, screen::KeyCode(0, 13), key::kEsc},
       0x1B},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    uint8_t attribute = test.before;
    PaletteRun run = Open(display, attribute, test.keys);
    EXPECT_FALSE(run.waiting) << test.what;
    EXPECT_EQ(Hex(attribute), Hex(test.after)) << test.what;
    // The last key of each script is the one that closes the window, so it alone decides the
    // result.
    EXPECT_EQ(run.kept, test.keys.back() == key::kEnter) << test.what;
  }
}

TEST(Palette, TheSampleShowsTheTrialAfterEachKey) {
  HeadlessDisplay display;
  uint8_t attribute = 0x1B;
  ASSERT_TRUE(Open(display, attribute, {key::kLeft}).waiting);
  EXPECT_EQ(Attributes(display, kSampleRow, kSampleLeft, kSampleWidth), Repeat("1A", 34));
  display.PushKey(key::kUp);
  screen::Screen screen(display);
  // The second window starts again from 0x1B, since the first one's trial 0x1A was never stored.
  // Up therefore gives 0x2B and not 0x2A.
  EXPECT_THROW(RunPalette(screen, "Frame", attribute), screen::KeysExhausted);
  EXPECT_EQ(Attributes(display, kSampleRow, kSampleLeft, kSampleWidth), Repeat("2B", 34));
  EXPECT_EQ(attribute, 0x1B) << "nothing kept before Enter";
}

TEST(Palette, TheScreenUnderTheWindowComesBack) {
  for (uint16_t leave : {key::kEnter, key::kEsc}) {
    HeadlessDisplay display;
    screen::Screen screen(display);
    // A pattern in the cells makes a missed or shifted cell visible, which a blank screen would
    // hide. The whole page is compared, so the shadow's column and row count too.
    FillPattern(screen);
    const screen::ScreenImage before = display.Page(0);
    uint8_t attribute = 0x1B;
    PaletteRun run = Open(display, attribute, {key::kRight, key::kDown, leave});
    ASSERT_FALSE(run.waiting);
    EXPECT_EQ(display.Page(0), before) << (leave == key::kEnter ? "Enter" : "Esc");
  }
}

}  // namespace
}  // namespace pelko::setup
