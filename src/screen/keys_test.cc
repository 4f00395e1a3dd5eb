/*
 * Checks the key codes from both ends: the table and predicates that build and sort them, and the
 * scripted display that feeds them to a waiting program. The display tests queue keys first and
 * then read them back in order through the waits, so each expected value depends on the reads
 * before it.
 */
#include "screen/keys.h"

#include <gtest/gtest.h>

#include "screen/headless_display.h"

namespace pelko::screen {
namespace {

TEST(KeysTest, UsLayoutScanCodes) {
  struct Case {
    uint8_t character;
    uint8_t scan;
  };
  // Both characters of a key share its scan code, as 'a' and 'A' do. 0, 1 and 127 lie inside the
  // table but have no entry, and 130 lies past its 128 entries; all four give 0.
  for (const Case& c :
       {Case{'a', 0x1E}, Case{'A', 0x1E},  Case{'q', 0x10}, Case{'z', 0x2C}, Case{'M', 0x32},
        Case{'1', 0x02}, Case{'!', 0x02},  Case{'0', 0x0B}, Case{')', 0x0B}, Case{'-', 0x0C},
        Case{'+', 0x0D}, Case{'[', 0x1A},  Case{'}', 0x1B}, Case{';', 0x27}, Case{'"', 0x28},
        Case{'~', 0x29}, Case{'\\', 0x2B}, Case{'<', 0x33}, Case{'.', 0x34}, Case{'?', 0x35},
        Case{' ', 0x39}, Case{13, 0x1C},   Case{9, 0x0F},   Case{8, 0x0E},   Case{27, 0x01},
        Case{0, 0},      Case{1, 0},       Case{127, 0},    Case{130, 0}}) {
    EXPECT_EQ(ScanCodeOfChar(c.character), c.scan) << "character " << int{c.character};
  }
}

TEST(KeysTest, NamedKeysMatchTheirPcCodes) {
  EXPECT_EQ(key::kEsc, 0x011B);
  EXPECT_EQ(key::kEnter, 0x1C0D);
  // 75 is 0x4B, so the code is 0x4B00: a cursor key has character code 0.
  EXPECT_EQ(key::kLeft, 75 << 8);
  EXPECT_EQ(CharKey('\r'), key::kEnter);
  EXPECT_EQ(CharKey(8), key::kBackspace);
}

TEST(KeysTest, ControlKeysHaveTheirScanCodeTypedGlyphsDoNot) {
  struct Case {
    uint16_t key;
    bool enter, esc, backspace;
  };
  // A key must have both the right low byte and a nonzero scan code: 0x1C0D is Enter, 0x000D is
  // not.
  for (const Case& c : {
           Case{key::kEnter, true, false, false},
           Case{key::kEsc, false, true, false},
           Case{key::kBackspace, false, false, true},
           Case{key::kTab, false, false, false},
           // Ctrl+M as a PC keyboard gives it is still Enter.
           Case{KeyCode(ScanCodeOfChar('m'), 13), true, false, false},
           // The typed glyphs ♪, ←, ◘ and ○ of the same bytes.
           Case{KeyCode(0, 13), false, false, false},
           Case{KeyCode(0, 27), false, false, false},
           Case{KeyCode(0, 8), false, false, false},
           Case{KeyCode(0, 9), false, false, false},
           Case{CharKey('m'), false, false, false},
           Case{key::F(1), false, false, false},
       }) {
    EXPECT_EQ(IsEnterKey(c.key), c.enter) << std::hex << c.key;
    EXPECT_EQ(IsEscKey(c.key), c.esc) << std::hex << c.key;
    EXPECT_EQ(IsBackspaceKey(c.key), c.backspace) << std::hex << c.key;
  }
}

TEST(HeadlessDisplayTest, TypedTextCarriesTheTerminalsKeyCodes) {
  // As the terminal's key decoder: ASCII with its scan code, a CP437 glyph
  // as its byte without one, anything else as a character.
  HeadlessDisplay display;
  display.PushTyped("\r♪←éx日");
  EXPECT_EQ(display.WaitKey(), key::kEnter);
  EXPECT_EQ(display.WaitKey(), KeyCode(0, 13));
  EXPECT_EQ(display.WaitKey(), KeyCode(0, 27));
  EXPECT_EQ(display.WaitKey(), KeyCode(0, 0x82));
  EXPECT_EQ(display.WaitKey(), CharKey('x'));
  // WaitKey would skip this press, since its code is 0, and then throw on the empty queue;
  // WaitKeyPress hands it over.
  EXPECT_EQ(display.WaitKeyPress().text, U'日');
}

TEST(HeadlessDisplayTest, ScriptedKeysInOrderThenExhausted) {
  HeadlessDisplay display{key::F(1)};
  display.PushText("aB");
  EXPECT_EQ(display.WaitKey(), key::F(1));
  EXPECT_EQ(display.WaitKey(), KeyCode(0x1E, 'a'));
  EXPECT_EQ(display.WaitKey(), KeyCode(0x30, 'B'));
  EXPECT_THROW(display.WaitKey(), KeysExhausted);
  // Three keys were read and the fourth wait threw; it counts too, because Show runs before
  // NextKey.
  EXPECT_EQ(display.KeyWaits(), 4);
}

}  // namespace
}  // namespace pelko::screen
