#include "editor/tag_line_command.h"

#include <string>

#include <gtest/gtest.h>

#include "editor/command_test_support.h"
#include "screen/keys.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace pelko::editor {
namespace {

namespace key = screen::key;

constexpr uint8_t kPrompt = 0x3F;
constexpr uint8_t kWidth = 40;

class ChangeTagLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record.TagLine.Assign("My own line");
    record.BorderChars[config::role::kTagMark - 1] = '*';
    block.LineWidth = kWidth;
    for (int i = 1; i <= sig::kSigSlots; ++i) block.Line(i).Assign(std::string(kWidth, ' '));
    SetSigLines(3);
  }
  void SetSigLines(int n) {
    for (int i = 1; i <= n; ++i) {
      block.Line(i).Assign(
          (std::string("sig ") + std::to_string(i) + std::string(kWidth, ' ')).substr(0, kWidth));
    }
    block.LineCount = static_cast<uint8_t>(n);
    block.MinLineCount = static_cast<uint8_t>(n);
  }
  void Change() {
    ChangeTagLine(screen, 0, prompt, kPrompt, record, config::kExtendedSet, block, shown);
  }
  std::string TagText() { return sig::TagLineText(record, config::kExtendedSet, kWidth).str(); }

  testing::SnapshotDisplay display;
  screen::Screen screen{display};
  screen::PromptState prompt;
  config::ConfigRecord record;
  sig::SigBlock block;
  bool shown = false;
};

TEST_F(ChangeTagLineTest, EscAddsTheTagLineWhenItWasNotShown) {
  display.PushKey(key::kEsc);
  Change();
  EXPECT_EQ(record.TagLine.str(), "My own line");
  EXPECT_TRUE(shown);
  EXPECT_EQ(block.LineCount, 4);
  EXPECT_EQ(block.MinLineCount, 4);
  EXPECT_EQ(block.Line(4).str(), TagText());
  EXPECT_EQ(block.Line(4).str().substr(0, 20), "* Pelko 3.30 * My ow");
  EXPECT_EQ(block.Line(3).str().substr(0, 5), "sig 3");

  std::string top = display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 18), " Change Tag-Line: ") << top;
  EXPECT_EQ(display.ShotRow(0, 9).substr(2, 11), "My own line");
  EXPECT_EQ(display.ShotAttribute(0, 78, 10), kPrompt);
}

TEST_F(ChangeTagLineTest, NewTextReplacesTheShownTagLine) {
  sig::AddTagLine(block, record, config::kExtendedSet);
  shown = true;
  display.PushKey(key::kEnd);
  for (int i = 0; i < 11; ++i) display.PushKey(key::kBackspace);
  display.PushText("Other");
  display.PushKey(key::kEnter);
  Change();
  EXPECT_EQ(record.TagLine.str(), "Other");
  EXPECT_EQ(block.LineCount, 4);
  EXPECT_EQ(block.MinLineCount, 4);
  EXPECT_EQ(block.Line(4).str(), TagText());
  EXPECT_EQ(block.Line(4).size(), kWidth);
  EXPECT_NE(block.Line(4).str().find("Other"), std::string::npos);
}

TEST_F(ChangeTagLineTest, A78CharacterTextIsStoredWholeAndCutInTheBlock) {
  std::string long_text(78, 'L');
  record.TagLine.Assign(long_text);
  display.PushKey(key::kEnter);
  Change();
  EXPECT_EQ(record.TagLine.str(), long_text);
  EXPECT_EQ(block.Line(4).size(), kWidth);
  EXPECT_EQ(block.Line(4).str(), TagText());
}

TEST_F(ChangeTagLineTest, TenLineBlockKeepsItsLinesButTakesTheText) {
  SetSigLines(10);
  display.PushKey(key::kEnd);
  display.PushText("!");
  display.PushKey(key::kEnter);
  Change();
  EXPECT_EQ(record.TagLine.str(), "My own line!");
  EXPECT_FALSE(shown);
  EXPECT_EQ(block.LineCount, 10);
  EXPECT_EQ(block.Line(10).str().substr(0, 6), "sig 10");
}

TEST_F(ChangeTagLineTest, EmptiedTextChangesNothing) {
  record.TagLine.Assign("ab");
  display.PushKeys({key::kEnd, key::kBackspace, key::kBackspace, key::kEnter});
  Change();
  EXPECT_EQ(record.TagLine.str(), "ab");
  EXPECT_FALSE(shown);
  EXPECT_EQ(block.LineCount, 3);
}

}  // namespace
}  // namespace pelko::editor
