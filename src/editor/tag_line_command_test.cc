/*
 * Drives both tag-line commands through an editor fixture whose display takes queued keys and
 * keeps what was drawn. The ChangeTagLine tests queue the keys before the call, because the prompt
 * reads them while it runs, and then compare the record's text, the block's line and counts, and
 * TagLineShown. The ToggleTagLine tests look at screen cells instead, since that command repaints
 * a row.
 */
#include "editor/tag_line_command.h"

#include <string>

#include <gtest/gtest.h>

#include "editor/editor_test_fixture.h"
#include "screen/keys.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// Narrower than the 78 bytes a TagLine can hold, so a long text must be cut to fit the block.
constexpr uint8_t kWidth = 40;

// No border and no tag-line shown: the block is the sig lines SetSigLines
// makes.
class ChangeTagLineTest : public ::testing::Test {
 protected:
  ChangeTagLineTest()
      : f(EditorSetup{
            .border_on = false, .width = kWidth, .tag_line = "My own line", .tag_line_on = false}) {
    // Every slot gets full-width spaces first, so the slots past LineCount hold known content too.
    for (int i = 1; i <= sig::kSigSlots; ++i)
      f.block.Line(i) = sig::SigLine::FromCp437(std::string(kWidth, ' '));
    SetSigLines(3);
  }
  void SetSigLines(int n) {
    for (int i = 1; i <= n; ++i) {
      // Padding before cutting makes each line exactly kWidth long: "sig 1" with 40 spaces is 45
      // characters, cut to 40.
      f.block.Line(i) = sig::SigLine::FromCp437(
          (std::string("sig ") + std::to_string(i) + std::string(kWidth, ' ')).substr(0, kWidth));
    }
    f.block.LineCount = static_cast<uint8_t>(n);
    // Kept equal to LineCount, so the tests can see that adding a tag-line raises both from 3 to
    // 4.
    f.block.MinLineCount = static_cast<uint8_t>(n);
  }
  // Builds the expected line from the record as it is now, so call it after ChangeTagLine has
  // stored the new text.
  std::string TagText() {
    return sig::TagLineText(f.record, config::kExtendedSet, kWidth).ToCp437String();
  }

  EditorFixture f;
};

TEST_F(ChangeTagLineTest, EscAddsTheTagLineWhenItWasNotShown) {
  f.display.PushKey(key::kEsc);
  EXPECT_TRUE(ChangeTagLine(f.state));
  EXPECT_EQ(f.record.TagLine.str(), "My own line");
  EXPECT_TRUE(f.state.TagLineShown);
  EXPECT_EQ(f.block.LineCount, 4);
  EXPECT_EQ(f.block.MinLineCount, 4);
  EXPECT_EQ(f.block.Line(4).ToCp437String(), TagText());
  // TagText comes from the same function as the line under test, so this literal pins the format:
  // 15 characters up to the space after the second mark, then the first 5 of the tag-line.
  EXPECT_EQ(f.block.Line(4).ToCp437String().substr(0, 20), "* Pelko 3.30 * My ow");
  EXPECT_EQ(f.block.Line(3).ToCp437String().substr(0, 5), "sig 3");

  std::string top = f.display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 18), " Change Tag-Line: ") << top;
  EXPECT_EQ(f.display.ShotRow(0, 9).substr(2, 11), "My own line");
  EXPECT_EQ(f.display.ShotAttribute(0, 78, 10), f.record.PromptColor);
}

TEST_F(ChangeTagLineTest, NewTextReplacesTheShownTagLine) {
  sig::AddTagLine(f.block, f.record, config::kExtendedSet);
  f.state.TagLineShown = true;
  // The cursor goes to the end first, so that the 11 backspaces erase all 11 characters of "My own
  // line".
  f.display.PushKey(key::kEnd);
  for (int i = 0; i < 11; ++i) f.display.PushKey(key::kBackspace);
  f.display.PushText("Other");
  f.display.PushKey(key::kEnter);
  EXPECT_TRUE(ChangeTagLine(f.state));
  EXPECT_EQ(f.record.TagLine.str(), "Other");
  EXPECT_EQ(f.block.LineCount, 4);
  EXPECT_EQ(f.block.MinLineCount, 4);
  EXPECT_EQ(f.block.Line(4).ToCp437String(), TagText());
  EXPECT_EQ(f.block.Line(4).size(), kWidth);
  EXPECT_NE(f.block.Line(4).ToCp437String().find("Other"), std::string::npos);
}

// The record's limit and the block's width are separate: with 15 characters in front, a 40-wide
// line has room for 25 of the 78.
TEST_F(ChangeTagLineTest, A78CharacterTextIsStoredWholeAndCutInTheBlock) {
  std::string long_text(78, 'L');
  f.record.TagLine.Assign(long_text);
  f.display.PushKey(key::kEnter);
  ChangeTagLine(f.state);
  EXPECT_EQ(f.record.TagLine.str(), long_text);
  EXPECT_EQ(f.block.Line(4).size(), kWidth);
  EXPECT_EQ(f.block.Line(4).ToCp437String(), TagText());
}

TEST_F(ChangeTagLineTest, TenLineBlockKeepsItsLinesButTakesTheText) {
  // At the line limit with no tag-line shown, neither branch of ChangeTagLine touches the block,
  // yet the record has already taken the text.
  SetSigLines(10);
  f.display.PushKey(key::kEnd);
  f.display.PushText("!");
  f.display.PushKey(key::kEnter);
  ChangeTagLine(f.state);
  EXPECT_EQ(f.record.TagLine.str(), "My own line!");
  EXPECT_FALSE(f.state.TagLineShown);
  EXPECT_EQ(f.block.LineCount, 10);
  EXPECT_EQ(f.block.Line(10).ToCp437String().substr(0, 6), "sig 10");
}

TEST_F(ChangeTagLineTest, EmptiedTextChangesNothing) {
  f.record.TagLine.Assign("ab");
  // Two backspaces empty "ab", and ChangeTagLine returns before it assigns anything.
  f.display.PushKeys({key::kEnd, key::kBackspace, key::kBackspace, key::kEnter});
  ChangeTagLine(f.state);
  EXPECT_EQ(f.record.TagLine.str(), "ab");
  EXPECT_FALSE(f.state.TagLineShown);
  EXPECT_EQ(f.block.LineCount, 3);
}

TEST_F(ChangeTagLineTest, EnterAloneKeepsEveryByte) {
  // The first pass adds the tag-line and turns TagLineShown on, so the second pass goes through
  // the rewriting branch.
  for (config::TextMode mode : {config::TextMode::kPc, config::TextMode::kUnicode}) {
    config::SetTextMode(f.state.record, mode);
    f.record.TagLine.Assign("\x0e Music\t!");
    f.display.PushKey(key::kEnter);
    EXPECT_TRUE(ChangeTagLine(f.state));
    EXPECT_EQ(f.record.TagLine.str(), "\x0e Music\t!") << static_cast<int>(mode);
  }
}

TEST_F(ChangeTagLineTest, NotOfferedWithoutATagLine) {
  f.record.TagLine.Assign("");
  EXPECT_FALSE(ChangeTagLine(f.state));
  // The check for an empty TagLine comes before AskText, which is why no key is queued here.
  EXPECT_EQ(f.display.KeyWaits(), 0) << "no prompt was opened";
  EXPECT_EQ(f.block.LineCount, 3);
}

// The block of the fixture with the border: the tag-line is line 5, on row 7.
TEST(ToggleTagLineTest, ClearsAndRewritesTheTagLineRow) {
  EditorFixture f;
  // ToggleTagLine draws just the tag-line's row, so the test paints the whole block beforehand.
  for (int i = 1; i <= f.block.LineCount; ++i) {
    f.screen.PutString(0, 0x07, 1, static_cast<uint8_t>(i + 2), f.block.Line(i).ToCp437String());
  }
  const std::string tag_row = f.Cells(7, 1, 60);
  ASSERT_NE(tag_row.find("Pelko 3.30"), std::string::npos) << tag_row;

  EXPECT_TRUE(ToggleTagLine(f.state));
  EXPECT_FALSE(f.state.TagLineShown);
  EXPECT_EQ(f.block.LineCount, 4);
  // Columns 1 to 78 are cleared; the border cells at 0 and 79 must survive.
  EXPECT_EQ(f.Cells(7, 0, 80), "\xb3" + std::string(78, ' ') + "\xb3");
  EXPECT_EQ(f.Attr(1, 7), test_support::kSig);
  EXPECT_EQ(f.Char(1, 6), 'C') << "the line above stays";

  EXPECT_TRUE(ToggleTagLine(f.state));
  EXPECT_TRUE(f.state.TagLineShown);
  EXPECT_EQ(f.block.LineCount, 5);
  EXPECT_EQ(f.Cells(7, 1, 60), tag_row);
  // The line fills columns 1 to 60, and the 18 columns after it stay blank in the signature
  // colour.
  EXPECT_EQ(f.Cells(7, 61, 18), std::string(18, ' '));
  EXPECT_EQ(f.Attr(1, 7), test_support::kSig);
  EXPECT_EQ(f.Attr(70, 7), test_support::kSig);
}

TEST(ToggleTagLineTest, NothingChangesWithoutATagLine) {
  EditorFixture f(EditorSetup{.tag_line = ""});
  // Comparing the whole page also catches a row cleared by a toggle that then returns false.
  const screen::ScreenImage before = f.display.Page(0);
  const int count = f.block.LineCount;
  EXPECT_FALSE(ToggleTagLine(f.state));
  EXPECT_EQ(f.block.LineCount, count);
  EXPECT_EQ(f.display.Page(0), before);
}

}  // namespace
}  // namespace pelko::editor
