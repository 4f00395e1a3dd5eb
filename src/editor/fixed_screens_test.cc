// The main screen, the help window, the message box and the key read, on the
// headless display.
#include <gtest/gtest.h>

#include <string>

#include "config/config_record.h"
#include "editor/help_window.h"
#include "editor/key_read.h"
#include "editor/main_screen.h"
#include "editor/message_box.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace pelko::editor {
namespace {

using screen::HeadlessDisplay;
using screen::KeysExhausted;
namespace key = screen::key;

// The text of columns from..from+length-1 of a row.
std::string Cells(const HeadlessDisplay& d, int row, int from, int length, uint8_t page = 0) {
  // One byte is taken from each cell, so the result is exactly length characters long and glyphs
  // above 0x7F stay as raw bytes.
  std::string text;
  for (int c = from; c < from + length; ++c)
    text += static_cast<char>(d.CellAt(page, c, row).character);
  return text;
}

// Fills page 0 with a pattern that differs in every cell, so that any
// restore error shows.
void FillPattern(screen::Screen& s) {
  // A step to the right raises both the attribute and the letter by one (Z wraps to A), and a step
  // down raises the attribute by three. An image put back one row or one column off therefore no
  // longer matches.
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      s.PutCell(0, static_cast<uint8_t>(row * 3 + col), static_cast<uint8_t>(col),
                static_cast<uint8_t>(row), static_cast<uint8_t>('A' + (row + col) % 26));
    }
  }
}

// Four different values, so an attribute check also shows which field of the record a cell was
// painted from.
config::ConfigRecord Colours() {
  config::ConfigRecord r;
  r.FrameColor = 0x1F;
  r.StatusColor = 0x70;
  r.HelpColor = 0x4E;
  r.MessageColor = 0x5F;
  return r;
}

// Three keys give four reads. F8 takes two of them, first 0 and then its scan code 0x42, while 'x'
// and Enter (13) take one each and leave nothing pending.
TEST(ReadKeyTest, KeyWithoutCharacterGivesZeroThenItsScanCode) {
  HeadlessDisplay d{key::F(8), screen::CharKey('x'), key::kEnter};
  screen::Screen s(d);
  KeyReader reader;
  EXPECT_EQ(ReadKey(s, reader), 0);
  EXPECT_EQ(reader.pending_scan, 0x42);
  EXPECT_EQ(ReadKey(s, reader), 0x42);
  EXPECT_EQ(d.KeyWaits(), 1) << "the scan code comes without a wait";
  EXPECT_EQ(ReadKey(s, reader), 'x');
  EXPECT_EQ(ReadKey(s, reader), 13);
  EXPECT_EQ(reader.pending_scan, 0);
}

TEST(MainScreenTest, FrameBannerDividersAndStatusRows) {
  HeadlessDisplay d;
  screen::Screen s(d);
  config::ConfigRecord r = Colours();
  DrawMainScreen(s, 0, r);
  EXPECT_EQ(Cells(d, 1, 5, 10), "Pelko 3.30");
  // The summary starts in column 2 and is 75 characters long, so it ends in column 76. A longer
  // text would fail the size check on the next line.
  EXPECT_EQ(Cells(d, 23, 2, 75), std::string(kKeySummary));
  EXPECT_EQ(kKeySummary.size(), 75u);
  // 0xDA and 0xD9 are the top left and bottom right corners of a single-line box. The frame
  // therefore spans columns 0-79 and rows 0-22, and rows 23 and 24 are left to the status colour.
  EXPECT_EQ(d.CellAt(0, 0, 0).character, 0xDA);
  EXPECT_EQ(d.CellAt(0, 79, 22).character, 0xD9);
  for (int row : {2, 13}) {
    EXPECT_EQ(d.CellAt(0, 0, row).character, 0xC3) << "row " << row;
    EXPECT_EQ(d.CellAt(0, 40, row).character, 0xC4) << "row " << row;
    EXPECT_EQ(d.CellAt(0, 79, row).character, 0xB4) << "row " << row;
    EXPECT_EQ(d.CellAt(0, 40, row).attribute, 0x1F) << "row " << row;
  }
  EXPECT_EQ(d.CellAt(0, 5, 1).attribute, 0x1F);
  for (int col = 0; col < 80; ++col) {
    ASSERT_EQ(d.CellAt(0, col, 23).attribute, 0x70) << "column " << col;
    ASSERT_EQ(d.CellAt(0, col, 24).attribute, 0x70) << "column " << col;
  }
  EXPECT_EQ(Cells(d, 24, 0, 80), std::string(80, ' '));
}

TEST(HelpWindowTest, ShowsEighteenLinesThenRestoresEveryCell) {
  HeadlessDisplay d;
  screen::Screen s(d);
  FillPattern(s);
  const screen::ScreenImage before = d.Page(0);
  screen::ScreenImage popup{};
  KeyReader reader;
  // No key yet: the window stays open for inspection.
  EXPECT_THROW(ShowHelp(s, 0, popup, reader, 0x4E), KeysExhausted);
  EXPECT_EQ(Cells(d, 2, 13, 16), "Pelko 3.30 Help:");
  // Line i stands on row 4 + i, so the last of the eighteen is on row 21, directly above the
  // bottom border on row 22.
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(Cells(d, 4 + i, 5, 32), std::string(kHelpLines[i])) << "row " << 4 + i;
    EXPECT_EQ(kHelpLines[i].size(), 32u) << "row " << 4 + i;
  }
  EXPECT_EQ(d.CellAt(0, 3, 1).character, 0xDA);
  EXPECT_EQ(d.CellAt(0, 38, 22).character, 0xD9);
  EXPECT_EQ(d.CellAt(0, 3, 3).character, 0xC3);
  EXPECT_EQ(d.CellAt(0, 20, 10).attribute, 0x4E);
  // The image holds two bytes a cell, so row 10, column 39 starts at byte 2 * (10 * 80 + 39) =
  // 1678.
  EXPECT_NE(d.CellAt(0, 39, 10),
            screen::Cell({before[2 * (10 * 80 + 39)], before[2 * (10 * 80 + 39) + 1]}))
      << "the shadow covers column 39";

  // Put back what the interrupted window covered, then open it properly.
  s.RestoreRect(0, 0, 0, 40, 24, popup);
  // This holds only if the window saved the page before it drew on it. The rest of the test
  // compares with the same image, so a mismatch ends the test here.
  ASSERT_EQ(d.Page(0), before);
  d.PushKey(key::F(1));
  ShowHelp(s, 0, popup, reader, 0x4E);
  EXPECT_EQ(d.Page(0), before);
  EXPECT_EQ(reader.pending_scan, 0x3B) << "F1 leaves its scan code for the editor";
}

TEST(MessageBoxTest, TextCentredWithPressEsc) {
  struct Case {
    std::string text;
    int column;
  };
  // The suffix ": Press <ESC>" adds 13 characters before the line is centred. "Text not found"
  // gives 14 + 13 = 27, and (80 - 27) / 2 rounds down to column 26; the longest text gives 53 + 13
  // = 66 and column 7.
  for (const Case& c : {Case{"WARNING! This Tag-Phrase is too large for the borders", 7},
                        Case{"Text not found", 26}, Case{"File not found", 26},
                        Case{"WARNING! Sig contains extended ASCII", 15}}) {
    HeadlessDisplay d;
    screen::Screen s(d);
    screen::ScreenImage popup{};
    EXPECT_THROW(ShowMessage(s, 0, popup, 0x5F, c.text), KeysExhausted);
    std::string line = c.text + ": Press <ESC>";
    EXPECT_EQ(Cells(d, 9, c.column, static_cast<int>(line.size())), line) << c.text;
    // The blank to the left pins the start of the text.
    EXPECT_EQ(d.CellAt(0, c.column - 1, 9).character, ' ') << c.text;
    EXPECT_EQ(d.CellAt(0, c.column, 9).attribute, 0x5F) << c.text;
    EXPECT_EQ(d.CellAt(0, 1, 8).character, 0xDA) << c.text;
    EXPECT_EQ(d.CellAt(0, 78, 10).character, 0xD9) << c.text;
  }
}

// Enter, F10, 'y' and Down must all be ignored, including the two that have no character code. Esc
// is the fifth of six keys, so the one key left over shows that the box stopped reading there.
TEST(MessageBoxTest, OnlyEscClosesAndTheScreenComesBack) {
  HeadlessDisplay d{key::kEnter, key::F(10), screen::CharKey('y'),
                    key::kDown,  key::kEsc,  key::kEnter};
  screen::Screen s(d);
  FillPattern(s);
  const screen::ScreenImage before = d.Page(0);
  screen::ScreenImage popup{};
  ShowMessage(s, 0, popup, 0x5F, "Text not found");
  EXPECT_EQ(d.KeysLeft(), 1u) << "every key up to Esc is read, none after it";
  EXPECT_EQ(d.Page(0), before);
}

}  // namespace
}  // namespace pelko::editor
