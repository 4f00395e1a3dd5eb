/*
 * Feeds a fixed queue of keys to ReadKey and checks both what it returns and what it leaves
 * pending.
 */
#include "editor/key_read.h"

#include <gtest/gtest.h>

#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace pelko::editor {
namespace {

using screen::HeadlessDisplay;
namespace key = screen::key;

TEST(ReadKeyTest, KeyWithoutCharacterGivesZeroThenItsScanCode) {
  HeadlessDisplay d{key::F(8), screen::CharKey('x'), key::kEnter};
  screen::Screen s(d);
  KeyReader reader;
  EXPECT_EQ(ReadKey(s, reader), 0);
  EXPECT_EQ(reader.pending_scan, 0x42);
  EXPECT_EQ(ReadKey(s, reader), 0x42);
  // F8 has served two reads by now, but the display was asked for a key just once.
  EXPECT_EQ(d.KeyWaits(), 1) << "the scan code comes without a wait";
  EXPECT_EQ(ReadKey(s, reader), 'x');
  EXPECT_EQ(ReadKey(s, reader), 13);
  EXPECT_EQ(reader.pending_scan, 0);
}

}  // namespace
}  // namespace pelko::editor
