/*
 * Checks the message box on a headless display with queued keys: where the text and frame land,
 * which key closes it, and that the covered screen returns.
 */
#include "editor/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "support/screen_assert.h"

namespace pelko::editor {
namespace {

using screen::HeadlessDisplay;
using screen::KeysExhausted;
namespace key = screen::key;
using test_support::CellBytes;
using test_support::FillPattern;

TEST(MessageBoxTest, TextCentredWithPressEsc) {
  struct Case {
    std::string text;
    int column;
  };
  // The column is (80 - length) / 2 with the 13 characters of ": Press <ESC>" counted in: "Text
  // not found" gives 14 + 13 = 27, and 53 / 2 is cut to 26.
  for (const Case& c : {Case{"WARNING! This Tag-Phrase is too large for the borders", 7},
                        Case{"Text not found", 26}, Case{"File not found", 26},
                        Case{"WARNING! Sig contains extended ASCII", 15}}) {
    HeadlessDisplay d;
    screen::Screen s(d);
    screen::SavedImage image;
    // With no key queued the wait throws before RestoreRect is reached, which leaves the box on
    // the page for the checks below.
    EXPECT_THROW(ShowMessage(Popup{s, 0, image}, 0x5F, c.text), KeysExhausted);
    std::string line = c.text + ": Press <ESC>";
    EXPECT_EQ(CellBytes(d, 0, c.column, 9, static_cast<int>(line.size())), line) << c.text;
    EXPECT_EQ(d.CellAt(0, c.column - 1, 9).Character(), ' ') << c.text;
    EXPECT_EQ(d.CellAt(0, c.column, 9).attribute, 0x5F) << c.text;
    EXPECT_EQ(d.CellAt(0, 1, 8).Character(), 0xDA) << c.text;
    EXPECT_EQ(d.CellAt(0, 78, 10).Character(), 0xD9) << c.text;
  }
}

TEST(MessageBoxTest, OnlyEscClosesAndTheScreenComesBack) {
  // ← as typed (the CP437 glyph of 27, without a scan code) is no Esc.
  HeadlessDisplay d{key::kEnter, key::F(10), screen::CharKey('y'), screen::KeyCode(0, 27),
                    key::kDown,  key::kEsc,  key::kEnter};
  screen::Screen s(d);
  // A blank screen would look the same if nothing were restored.
  FillPattern(s);
  const screen::ScreenImage before = d.Page(0);
  screen::SavedImage image;
  ShowMessage(Popup{s, 0, image}, 0x5F, "Text not found");
  // Esc is the sixth of seven keys, so the last Enter must remain.
  EXPECT_EQ(d.KeysLeft(), 1u) << "every key up to Esc is read, none after it";
  EXPECT_EQ(d.Page(0), before);
}

}  // namespace
}  // namespace pelko::editor
