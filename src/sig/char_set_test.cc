#include "sig/char_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "sig/placement.h"
#include "sig/sig_test_support.h"
#include "support/temp_dir.h"

namespace pelko::sig {
namespace {

using test_support::Lines;
using test_support::MakeRecord;
using test_support::MakeSig;
using test_support::Pad;

// A block built in the extended set, with the messages of its redraws. They add up over the
// redraws and are not cleared in between.
struct Switch {
  config::ConfigRecord record;
  SigBlock block;
  bool shown;
  std::vector<std::string> messages;

  Switch(std::vector<std::string> sig, std::string tag_line, bool tag_shown, uint8_t height = 0)
      : record(MakeRecord(20, true, tag_line)), block(MakeSig(sig, 20)), shown(tag_shown) {
    // Set before the rebuild, so that the block is built with it: a height of 3 gives the two-line
    // sig of the first test a third, blank row.
    record.BorderHeight = height;
    RebuildSigBlock(block, record, config::kExtendedSet, shown);
  }
  void Redraw(uint8_t CharSet) {
    RedrawBorderSet(block, record, CharSet, shown,
                    [this](std::string_view text) { messages.emplace_back(text); });
  }
};

TEST(RedrawBorderSetTest, SwitchesEveryBorderCharacterAndTheMarks) {
  Switch s({"ab", "cd"}, "Hi", true, 3);
  Layout layout;
  layout.PhraseRight = 20;
  bool AutoMode = true;
  // The phrase goes in before the redraw, so the x in the expected lines shows that the phrase
  // area is left alone.
  PlacePhraseText({.block = s.block,
                   .record = s.record,
                   .layout = layout,
                   .TagLineShown = s.shown,
                   .AutoMode = AutoMode},
                  "x");
  s.Redraw(config::kSevenBitSet);
  EXPECT_EQ(Lines(s.block), (std::vector<std::string>{
                                "a====t=============b",
                                "( ab ! x           )",
                                "( cd !             )",
                                "(    !             )",
                                "c....u.............d",
                                Pad("# Pelko 3.30 # Hi", 20),
                            }));
  EXPECT_TRUE(s.messages.empty());
  // The way back must differ from the lines above in border characters and tag-line marks only.
  s.Redraw(config::kExtendedSet);
  EXPECT_EQ(Lines(s.block), (std::vector<std::string>{
                                "A----T-------------B",
                                "[ ab | x           ]",
                                "[ cd |             ]",
                                "[    |             ]",
                                "C____U_____________D",
                                Pad("* Pelko 3.30 * Hi", 20),
                            }));
}

TEST(RedrawBorderSetTest, WarnsOnceForExtendedSigText) {
  struct Case {
    std::string name;
    std::vector<std::string> sig;
    uint8_t CharSet;
    std::size_t warnings;
  };
  // The first case has extended letters on both sig lines, yet expects one message: the warning
  // counts per redraw, not per letter or line.
  const std::vector<Case> cases = {
      {"7-bit with two extended letters", {"caf\x82", "\x82t\x82"}, config::kSevenBitSet, 1},
      {"back to the extended set", {"caf\x82"}, config::kExtendedSet, 0},
      {"plain sig", {"cafe"}, config::kSevenBitSet, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Switch s(c.sig, "", false);
    s.Redraw(c.CharSet);
    EXPECT_EQ(s.messages.size(), c.warnings);
    if (c.warnings > 0) {
      EXPECT_EQ(s.messages[0], kSigExtendedMessage);
    }
    EXPECT_EQ(s.block.Line(2).ToCp437String().substr(2, c.sig[0].size()),
              c.sig[0]);  // the letter stays
  }
}

TEST(RedrawBorderSetTest, AUnicodeSigKeepsItsTextAndWarnsForAnythingBeyondAscii) {
  struct Case {
    std::string sig;
    bool warns;
  };
  const Case cases[] = {{"plain ~^", false}, {"Jörg", true}, {"Łukasz", true}, {"東京", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    pelko::test_support::TempDir dir;
    config::ConfigRecord record = MakeRecord(20, true);
    record.UnicodeOn = 0xFF;
    SigBlock block;
    block.LineWidth = 20;
    ASSERT_TRUE(
        LoadSig(block, dir.Write("SIG.TXT", c.sig + "\n"), config::TextMode::kUnicode).ok());
    bool shown = false;
    RebuildSigBlock(block, record, config::kExtendedSet, shown);
    std::vector<std::string> messages;
    RedrawBorderSet(block, record, config::kSevenBitSet, shown,
                    [&](std::string_view text) { messages.emplace_back(text); });
    EXPECT_EQ(messages, c.warns ? std::vector<std::string>{std::string(kSigExtendedMessage)}
                                : std::vector<std::string>{});
    EXPECT_EQ(ToUtf8(block.Line(2).view()).substr(2, c.sig.size()), c.sig);
  }
}

TEST(RedrawBorderSetTest, ExtendedCharacterInThePhraseAreaGivesNoWarning) {
  Switch s({"ab"}, "", false);
  Layout layout;
  layout.PhraseRight = 20;
  bool AutoMode = true;
  PlacePhraseText({.block = s.block, .record = s.record, .layout = layout, .AutoMode = AutoMode},
                  "caf\x82");
  // The scan stops one column before the divider, and the phrase with its code 130 lies to the
  // right of it.
  s.Redraw(config::kSevenBitSet);
  EXPECT_TRUE(s.messages.empty());
}

}  // namespace
}  // namespace pelko::sig
