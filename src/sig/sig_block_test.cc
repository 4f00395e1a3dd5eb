/*
 * Takes the block through its stages: LoadSig on files written to a temporary directory,
 * BuildBorder on blocks made by MakeSig, and RebuildSigBlock for border and tag-line together.
 * MakeSig does the loader's part in the later tests, so its line counts and DividerColumn must
 * stay in step with what LoadSig leaves. Border characters come from MakeRecord as plain letters
 * and signs, so an expected frame can be read as a picture of the block, one string per line.
 * Table rows are named through SCOPED_TRACE, which puts the name into each failure message.
 */
#include "sig/sig_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "sig/sig_test_support.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace pelko::sig {
namespace {

using test_support::Lines;
using test_support::MakeRecord;
using test_support::MakeSig;
using test_support::Pad;
using test_support::Repeat;

constexpr config::TextMode kPc = config::TextMode::kPc;
constexpr config::TextMode kUnicode = config::TextMode::kUnicode;

// One file and the sig it must give. The divider is 1 + the longest line's positions: "ab" and
// "hello" give 6, and no lines at all give 0.
struct LoadCase {
  std::string name;
  config::TextMode mode;
  std::string bytes;
  std::vector<std::string> lines;  // the sig lines as UTF-8, trailing blanks left out
  int divider;
};

TEST(LoadSigTest, FileFormats) {
  const std::string long_line(300, 'x');
  // The same bytes can give different sigs in the two modes. "ab\nhello\n" has no carriage return,
  // so PC mode finds no line in it, while Unicode mode finds two. The divider saturates: 254
  // characters give 255, and 300 are cut to 255 positions and give 255 as well. 128 wide glyphs
  // would need 256 positions, so 127 stay, 254 positions, and the divider is again 255.
  const std::vector<LoadCase> cases = {
      {"cr only", kPc, "ab\rhello\r", {"ab", "hello"}, 6},
      {"cr lf", kPc, "ab\r\nhello\r\n", {"ab", "hello"}, 6},
      {"lf only", kPc, "ab\nhello\n", {}, 0},
      {"tab and byte 26 dropped", kPc, "a\tb\x1A c\rnext\r", {"ab c", "next"}, 5},
      {"last line without cr", kPc, "one\rtwo", {"one"}, 4},
      {"empty line", kPc, "one\r\rthree\r", {"one", "", "three"}, 6},
      {"pc bytes are cp437", kPc, "\x82t\xC4\xEF\xBB\xBF\r", {"ét─∩╗┐"}, 7},
      {"nul dropped", kPc, std::string("a\0b\r", 4), {"ab"}, 3},
      {"300 characters", kPc, long_line + "\rb\r", {std::string(255, 'x'), "b"}, 255},
      {"254 characters", kPc, std::string(254, 'y') + "\r", {std::string(254, 'y')}, 255},
      {"nine lines",
       kPc,
       "1\r2\r3\r4\r5\r6\r7\r8\rninth line\r",
       {"1", "2", "3", "4", "5", "6", "7", "8"},
       2},
      {"text after the eighth line",
       kPc,
       "1\r2\r3\r4\r5\r6\r7\r8\rtail",
       {"1", "2", "3", "4", "5", "6", "7", "8"},
       2},
      {"empty file", kPc, "", {}, 0},
      {"lf", kUnicode, "ab\nhello\n", {"ab", "hello"}, 6},
      {"cr lf", kUnicode, "ab\r\nhello\r\n", {"ab", "hello"}, 6},
      {"lone cr", kUnicode, "ab\rhello\r", {"ab", "hello"}, 6},
      {"last line without end", kUnicode, "one\ntwo", {"one", "two"}, 4},
      {"empty lines", kUnicode, "one\n\r\n\rfour\n", {"one", "", "", "four"}, 5},
      {"byte-order mark",
       kUnicode,
       "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\n",
       {"Zażółć"},
       7},
      {"invalid bytes as cp437", kUnicode, "\x82t\xE9\xC3\n", {"étΘ├"}, 5},
      {"tab to the next multiple of 8", kUnicode, "a\tb\n\tc\n", {"a       b", "        c"}, 10},
      {"nul and other controls dropped",
       kUnicode,
       std::string("a\0b\x1A\x7F"
                   "c\n",
                   7),
       {"abc"},
       4},
      {"wide glyphs take two positions", kUnicode, "日本\n", {"日本"}, 5},
      {"decomposed text is composed", kUnicode, "e\xCC\x81t\xC3\xA9\n", {"été"}, 4},
      {"300 characters", kUnicode, long_line + "\nb\n", {std::string(255, 'x'), "b"}, 255},
      {"a wide glyph one column short is left out",
       kUnicode,
       Repeat("日", 128) + "\n",
       {Repeat("日", 127)},
       255},
      {"nine lines",
       kUnicode,
       "1\n2\n3\n4\n5\n6\n7\n8\nninth line\n",
       {"1", "2", "3", "4", "5", "6", "7", "8"},
       2},
      {"empty file", kUnicode, "", {}, 0},
      {"only a mark", kUnicode, "\xEF\xBB\xBF", {}, 0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    pelko::test_support::TempDir dir;
    SigBlock block;
    // Set before the load, because LoadSig pads and cuts the lines to this width.
    block.LineWidth = 40;
    EXPECT_EQ(LoadSig(block, dir.Write("SIG.TXT", c.bytes), c.mode).kind(), Status::Kind::kOk);
    EXPECT_EQ(block.LineCount, c.lines.size());
    EXPECT_EQ(block.MinLineCount, c.lines.size());
    // The divider comes from the lines before the cut to LineWidth, so the row of 300 characters
    // expects 255 in a block only 40 wide.
    EXPECT_EQ(block.DividerColumn, c.divider);
    // The whole lines, before they are cut to LineWidth.
    SigBlock whole;
    // The full capacity of a SigLine, so the second load of the same file cuts nothing that the
    // first limit of 255 positions left.
    whole.LineWidth = 255;
    ASSERT_TRUE(LoadSig(whole, dir.Path("SIG.TXT"), c.mode).ok());
    for (int i = 1; i <= kMaxBlockLines; ++i) {
      const std::string text = i <= static_cast<int>(c.lines.size()) ? c.lines[i - 1] : "";
      std::string utf8 = ToUtf8(whole.Line(i).view());
      // Takes off the padding. For a blank line find_last_not_of gives npos, and npos + 1 wraps to
      // 0, so the whole string is erased.
      utf8.erase(utf8.find_last_not_of(' ') + 1);
      EXPECT_EQ(utf8, text) << "line " << i;
      EXPECT_EQ(block.Line(i).size(), 40u) << "line " << i;
    }
  }
}

// The block starts with old text, so the test shows that a failed load clears what was there
// rather than leaving it.
TEST(LoadSigTest, MissingFileGivesAnEmptySig) {
  pelko::test_support::TempDir dir;
  SigBlock block = MakeSig({"old", "lines"}, 30);
  EXPECT_EQ(LoadSig(block, dir.Path("NONE.SIG"), kPc).kind(), Status::Kind::kMissing);
  EXPECT_EQ(block.LineCount, 0);
  EXPECT_EQ(block.DividerColumn, 0);
  for (int i = 1; i <= kMaxBlockLines; ++i) EXPECT_EQ(block.Line(i).ToCp437String(), Pad("", 30));
}

// The sig goes in unframed; divider and min_lines are the values after BuildBorder. For "hello"
// the divider is 5 + 1 from the load, then + 3 for the frame, which is 9, the position of T, | and
// U in the expected lines.
struct BorderCase {
  std::string name;
  std::vector<std::string> sig;
  uint8_t width;
  uint8_t height;
  std::vector<std::string> expected;
  int divider;
  int min_lines;
};

TEST(BuildBorderTest, Frames) {
  // Height pads the frame but does not count as sig: with two lines and height 4 the block has 6
  // lines, yet MinLineCount is 2 + 2 = 4. The 30-character sig has its divider at 31 + 3 = 34,
  // beyond width 20, so no divider is drawn, and 17 of its characters fit between "[ " and "]".
  const std::vector<BorderCase> cases = {
      {"two lines",
       {"ab", "hello"},
       20,
       0,
       {"A-------T----------B", "[ ab    |          ]", "[ hello |          ]",
        "C_______U__________D"},
       9,
       4},
      {"height 4 pads with blank inner lines",
       {"ab", "hello"},
       20,
       4,
       {"A-------T----------B", "[ ab    |          ]", "[ hello |          ]",
        "[       |          ]", "[       |          ]", "C_______U__________D"},
       9,
       4},
      {"empty sig", {}, 20, 0, {"A-T----------------B", "C_U________________D"}, 3, 2},
      {"sig wider than the block: no divider",
       {std::string(30, 's')},
       20,
       0,
       {"A------------------B", "[ sssssssssssssssss]", "C__________________D"},
       34,
       3},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(c.name);
    config::ConfigRecord record = MakeRecord(c.width);
    record.BorderHeight = c.height;
    SigBlock block = MakeSig(c.sig, c.width);
    BuildBorder(block, record, config::kExtendedSet);
    // Lines stops at LineCount, so comparing the vectors checks the number of lines as well as
    // their text.
    EXPECT_EQ(Lines(block), c.expected);
    EXPECT_EQ(block.DividerColumn, c.divider);
    EXPECT_EQ(block.MinLineCount, c.min_lines);
  }
}

// The divider is 2 + 1 + 3 = 6, where t, ! and u stand.
TEST(BuildBorderTest, SevenBitSetUsesTheSecondCharacters) {
  config::ConfigRecord record = MakeRecord(12);
  SigBlock block = MakeSig({"ab"}, 12);
  BuildBorder(block, record, config::kSevenBitSet);
  EXPECT_EQ(Lines(block),
            (std::vector<std::string>{"a====t=====b", "( ab !     )", "c....u.....d"}));
}

// The frame keeps every line LineWidth columns: a wide glyph of the sig
// that the frame cuts leaves a blank, and one that fits stays whole.
TEST(BuildBorderTest, AWideGlyphCutByTheFrameLeavesABlank) {
  config::ConfigRecord record = MakeRecord(8);
  // Six one-column characters give the same DividerColumn as the text put in next, since MakeSig
  // counts bytes and would count too many for UTF-8.
  SigBlock block = MakeSig({"ab____"}, 8);  // DividerColumn 7: the divider falls outside
  block.Line(1).Assign(SplitGlyphs("ab日本"));
  // Pads the six positions of the new text back to LineWidth, the length a block line must have.
  block.Line(1).Resize(8);
  BuildBorder(block, record, config::kExtendedSet);
  // The frame leaves 8 - 3 = 5 columns for text. "ab" and the first wide glyph take 4, and the
  // second would need 2 where 1 is left, so that column is blank.
  EXPECT_EQ(ToUtf8(block.Line(2).view()), "[ ab日 ]");
  EXPECT_EQ(block.Line(2).size(), 8u);
  EXPECT_EQ(DisplayWidth(block.Line(2).view()), 8);
}

// A height the store can leave behind (up to 255) never gives more than 10
// lines, and 9 gives 8 inner lines.
TEST(BuildBorderTest, HeightIsCappedAtEightInnerLines) {
  for (uint8_t height : {8, 9, 10, 200, 255}) {
    SCOPED_TRACE(height);
    config::ConfigRecord record = MakeRecord(20);
    record.BorderHeight = height;
    SigBlock block = MakeSig({"ab"}, 20);
    BuildBorder(block, record, config::kExtendedSet);
    EXPECT_EQ(block.LineCount, 10);
    EXPECT_EQ(block.MinLineCount, 3);
    EXPECT_EQ(block.Line(9).ToCp437String(), "[    |             ]");
    EXPECT_EQ(block.Line(10).ToCp437String(), "C____U_____________D");
    EXPECT_EQ(block.Line(11).size(), 0u);
  }
}

// "[ " and "]" alone need 3 columns, so at these widths the frame has no room for text, and below
// 3 not even for itself. The line count still grows by 2, and each line keeps exactly the block's
// width, 0 included.
TEST(BuildBorderTest, NarrowWidthsStayInsideTheLines) {
  for (uint8_t width : {0, 1, 2, 3}) {
    SCOPED_TRACE(static_cast<int>(width));
    config::ConfigRecord record = MakeRecord(width);
    SigBlock block = MakeSig({"abc"}, width);
    BuildBorder(block, record, config::kExtendedSet);
    ASSERT_EQ(block.LineCount, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(block.Line(i).size(), width);
  }
}

// shown_before goes in as tag_line_shown and shown_after is what RebuildSigBlock must leave in it.
struct RebuildCase {
  std::string name;
  bool border_on;
  std::string tag_line;
  int sig_lines;
  uint8_t height;
  bool shown_before;
  int line_count;
  bool shown_after;
};

TEST(RebuildSigBlockTest, TagLine) {
  // Line counts add up as inner lines, 2 for a border and 1 for the tag-line. Height 8 gives 8 + 2
  // = 10, which leaves no room and turns the flag off; height 7 gives 7 + 2 + 1 = 10, which just
  // fits.
  const std::vector<RebuildCase> cases = {
      {"border and tag-line", true, "Hi", 2, 0, true, 5, true},
      {"tag-line not shown", true, "Hi", 2, 0, false, 4, false},
      {"empty TagLine turns it off", true, "", 2, 0, true, 4, false},
      {"eight inner lines leave no room", true, "Hi", 2, 8, true, 10, false},
      {"seven inner lines leave room", true, "Hi", 2, 7, true, 10, true},
      {"no border", false, "Hi", 3, 0, true, 4, true},
      {"no border, eight lines", false, "Hi", 8, 0, true, 9, true},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    config::ConfigRecord record = MakeRecord(30, c.border_on, c.tag_line);
    record.BorderHeight = c.height;
    std::vector<std::string> sig;
    for (int i = 0; i < c.sig_lines; ++i) sig.push_back("line" + std::to_string(i + 1));
    SigBlock block = MakeSig(sig, 30);
    bool shown = c.shown_before;
    RebuildSigBlock(block, record, config::kExtendedSet, shown);
    EXPECT_EQ(block.LineCount, c.line_count);
    EXPECT_EQ(shown, c.shown_after);
    if (c.shown_after) {
      EXPECT_EQ(block.Line(block.LineCount).ToCp437String(),
                Pad("* Pelko 3.30 * " + c.tag_line, 30));
      // The sig's lines, 2 for the border and 1 for the tag-line. Padding from the height is left
      // out: with height 7 the block has 10 lines but a minimum of 5.
      EXPECT_EQ(block.MinLineCount, c.sig_lines + (c.border_on ? 3 : 1));
    }
  }
}

}  // namespace
}  // namespace pelko::sig
