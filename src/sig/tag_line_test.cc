/*
 * Checks the text of the tag-line first, in both border sets and both text modes, then how it
 * enters and leaves a block. Expected texts start with a prefix of 15 positions, "* Pelko 3.30 * "
 * or the same with #, so a change of version or mark changes them all. The toggle tests begin with
 * RebuildSigBlock, which gives them a framed block whose flag and lines agree.
 */
#include "sig/tag_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "sig/sig_test_support.h"

namespace pelko::sig {
namespace {

using test_support::MakeRecord;
using test_support::MakeSig;
using test_support::Pad;

TEST(TagLineTextTest, MarksFrameTheProductAndTheTextIsCut) {
  const std::string long_text(78, 't');
  const config::ConfigRecord record = MakeRecord(60, true, long_text);
  const SigLine extended = TagLineText(record, config::kExtendedSet, 60);
  EXPECT_EQ(extended.ToCp437String(), ("* Pelko 3.30 * " + long_text).substr(0, 60));
  // 20 positions less the prefix of 15 leave 5 for the text.
  EXPECT_EQ(TagLineText(record, config::kSevenBitSet, 20).ToCp437String(), "# Pelko 3.30 # ttttt");
  EXPECT_EQ(TagLineText(MakeRecord(30, true, "Hi"), config::kExtendedSet, 30).ToCp437String(),
            Pad("* Pelko 3.30 * Hi", 30));
}

TEST(TagLineTextTest, UnicodeModeReadsTheTagLineAsUtf8) {
  // The last byte is not valid UTF-8 and is read as its CP437 glyph, é.
  config::ConfigRecord record = MakeRecord(40, true, "Zażółć 東京 \x82");
  record.UnicodeOn = 0xFF;
  std::string extended = ToUtf8(TagLineText(record, config::kExtendedSet, 40).view());
  // The text takes 6 + 1 + 4 + 1 + 1 = 13 columns, as the two wide glyphs count double; 40 - 15 -
  // 13 leaves 12 blanks.
  EXPECT_EQ(extended, "* Pelko 3.30 * Zażółć 東京 é" + std::string(12, ' '));
  // Each wide glyph becomes a single ?, so the text shrinks to 11 columns and 14 blanks follow.
  // The final e comes from the entry MakeRecord sets for byte 130.
  std::string seven_bit = ToUtf8(TagLineText(record, config::kSevenBitSet, 40).view());
  // ó by the map, ł as people write it.
  EXPECT_EQ(seven_bit, "# Pelko 3.30 # Zaz?lc ?? e" + std::string(14, ' '));

  // Long clusters whole, columns as most terminals count them: the family 6,
  // the thumb with its tone 4, the hexagram 2, the unknown emoji a stand-in 1.
  const std::string clusters =
      "\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F44D\U0001F3FD \u4DC0 \U0001FA75";
  record = MakeRecord(40, true, clusters);
  // The assignment above replaced the whole record, so the mode has to be set again.
  record.UnicodeOn = 0xFF;
  const SigLine line = TagLineText(record, config::kExtendedSet, 40);
  // The 16 is the clusters' 6 + 4 + 2 + 1 columns and the 3 blanks between them.
  EXPECT_EQ(ToUtf8(line.view()), "* Pelko 3.30 * " + clusters + std::string(40 - 15 - 16, ' '));
  EXPECT_EQ(line.size(), 40u);
}

TEST(AddTagLineTest, NeedsTextAndRoom) {
  struct Case {
    std::string tag_line;
    int sig_lines;
    int line_count;
  };
  // 9 lines is the last count with room, and 10 must stay 10.
  for (const Case& c : {Case{"Hi", 3, 4}, Case{"", 3, 3}, Case{"Hi", 10, 10}, Case{"Hi", 9, 10}}) {
    SCOPED_TRACE("\"" + c.tag_line + "\", " + std::to_string(c.sig_lines) + " lines");
    const config::ConfigRecord record = MakeRecord(30, false, c.tag_line);
    // MakeSig gets at most the 8 lines a sig can have; the larger counts are set by hand below,
    // and the lines they add are blank.
    SigBlock block = MakeSig(
        std::vector<std::string>(static_cast<std::size_t>(std::min(c.sig_lines, 8)), "s"), 30);
    block.LineCount = static_cast<uint8_t>(c.sig_lines);
    block.MinLineCount = block.LineCount;
    AddTagLine(block, record, config::kExtendedSet);
    EXPECT_EQ(block.LineCount, c.line_count);
    // MinLineCount started equal to LineCount and must grow with it, so one expected number serves
    // both.
    EXPECT_EQ(block.MinLineCount, c.line_count);
  }
}

TEST(ToggleTagLineTest, RemovesAndAddsTheLastLine) {
  config::ConfigRecord record = MakeRecord(30, true, "Hi");
  SigBlock block = MakeSig({"ab"}, 30);
  bool shown = true;
  RebuildSigBlock(block, record, config::kExtendedSet, shown);
  // One sig line, two border lines and the tag-line.
  ASSERT_EQ(block.LineCount, 4);
  const auto lines = test_support::Lines(block);

  EXPECT_TRUE(ToggleTagLine(block, record, config::kExtendedSet, shown));
  EXPECT_FALSE(shown);
  EXPECT_EQ(block.LineCount, 3);
  EXPECT_EQ(block.MinLineCount, 3);
  EXPECT_EQ(block.Line(4).ToCp437String(), Pad("", 30));

  EXPECT_TRUE(ToggleTagLine(block, record, config::kExtendedSet, shown));
  EXPECT_TRUE(shown);
  EXPECT_EQ(block.LineCount, 4);
  EXPECT_EQ(block.MinLineCount, 4);
  EXPECT_EQ(block.Line(4).ToCp437String(), Pad("* Pelko 3.30 * Hi", 30));
  EXPECT_EQ(test_support::Lines(block), lines) << "off and on again gives the block back";
}

TEST(ToggleTagLineTest, NothingWithoutTextOrWithTenLines) {
  struct Case {
    std::string name;
    std::string tag_line;
    uint8_t height;
    bool shown;
  };
  // Both ten-line rows start from one sig line: height 7 gives 7 + 2 + 1 with the tag-line, height
  // 8 gives 8 + 2 without it. The toggle must refuse in either direction.
  for (const Case& c :
       {Case{"empty TagLine, shown", "", 0, true}, Case{"empty TagLine, not shown", "", 0, false},
        Case{"ten lines with tag-line", "Hi", 7, true},
        Case{"ten lines without tag-line", "Hi", 8, false}}) {
    SCOPED_TRACE(c.name);
    config::ConfigRecord record = MakeRecord(30, true, c.tag_line);
    record.BorderHeight = c.height;
    SigBlock block = MakeSig({"ab"}, 30);
    bool shown = c.shown;
    RebuildSigBlock(block, record, config::kExtendedSet, shown);
    shown = c.shown;  // an empty TagLine turns it off; the toggle must still do nothing
    const auto before = test_support::Lines(block);
    const int count = block.LineCount;
    EXPECT_FALSE(ToggleTagLine(block, record, config::kExtendedSet, shown));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(block.LineCount, count);
    EXPECT_EQ(test_support::Lines(block), before);
  }
}

}  // namespace
}  // namespace pelko::sig
