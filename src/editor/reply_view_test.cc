#include "editor/reply_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_test_fixture.h"
#include "screen/keys.h"
#include "support/temp_dir.h"

namespace pelko::editor {
namespace {

constexpr uint8_t kFrame = 0x1E;
constexpr uint8_t kText = 0x17;

std::string Numbered(int from, int to) {
  std::string bytes;
  for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

std::string Half(const std::array<ShortString<255>, kReplyViewLines>& lines, int i) {
  return lines[static_cast<std::size_t>(i - 1)].str();
}

TEST(LoadReplyViewTest, ThreeLinesFillBothHalves) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  LoadReplyView(dir.Write("r.txt", Numbered(1, 3)), view);
  for (int i = 1; i <= 10; ++i) {
    std::string expected = i <= 3 ? "line " + std::to_string(i) : "";
    EXPECT_EQ(Half(view.ReplyHead, i), expected) << "head " << i;
    EXPECT_EQ(Half(view.ReplyTail, i), expected) << "tail " << i;
  }
}

TEST(LoadReplyViewTest, TwentyFiveLinesGiveHeadAndTail) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  LoadReplyView(dir.Write("r.txt", Numbered(1, 25)), view);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Half(view.ReplyHead, i), "line " + std::to_string(i));
    EXPECT_EQ(Half(view.ReplyTail, i), "line " + std::to_string(i + 15));
  }
}

TEST(LoadReplyViewTest, ElevenLinesShiftTheTailByOne) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  LoadReplyView(dir.Write("r.txt", Numbered(1, 11)), view);
  EXPECT_EQ(Half(view.ReplyTail, 1), "line 2");
  EXPECT_EQ(Half(view.ReplyTail, 10), "line 11");
}

TEST(LoadReplyViewTest, EmptyOrMissingFileGivesEmptyHalves) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  view.ReplyHead[0].Assign("stale");
  LoadReplyView(dir.Write("r.txt", ""), view);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Half(view.ReplyHead, i), "");
    EXPECT_EQ(Half(view.ReplyTail, i), "");
  }
  view.ReplyTail[3].Assign("stale");
  LoadReplyView(dir.Path("missing.txt"), view);
  EXPECT_EQ(Half(view.ReplyTail, 4), "");
}

TEST(LoadReplyViewTest, OpensTheUpperCasedNameOfALowerCaseFile) {
  pelko::test_support::TempDir dir;
  dir.Write("reply.txt", "hello\r\n");
  ReplyView view;
  // The directory part stays as it is: only the file's own name is upper-cased.
  LoadReplyView(dir.path().string() + "/REPLY.TXT", view);
  EXPECT_EQ(Half(view.ReplyHead, 1), "hello");
}

class ViewReplyTest : public ::testing::Test {
 protected:
  ViewReplyTest() {
    f.record.ViewFrameColor = kFrame;
    f.record.ViewTextColor = kText;
    f.state.reply_name = "REPLY.TXT";
  }
  void View() { EXPECT_TRUE(ViewReply(f.state)); }

  test_support::EditorFixture f;
  test_support::SnapshotDisplay& display = f.display;
  ReplyView& view = f.state.reply_view;
  pelko::test_support::TempDir& dir = f.dir;
};

TEST_F(ViewReplyTest, ShowsTitlesAndLinesCutAt77WithTabsDropped) {
  std::string long_line = std::string(70, 'x') + "\t" + "0123456789";
  LoadReplyView(dir.Write("r.txt", "first\r\n" + long_line + "\r\n" + Numbered(3, 25)), view);
  display.PushKey(screen::key::F(10));
  View();
  ASSERT_EQ(display.shots.size(), 1u);

  std::string head_title = display.ShotRow(0, 1);
  EXPECT_EQ(head_title.substr(1, 19), " Head of REPLY.TXT ") << head_title;
  std::string tail_title = display.ShotRow(0, 12);
  EXPECT_EQ(tail_title.substr(1, 19), " Tail of REPLY.TXT ") << tail_title;
  EXPECT_EQ(display.ShotAttribute(0, 1, 1), kFrame);

  EXPECT_EQ(display.ShotRow(0, 2).substr(1, 6), "first ");
  // The tab is dropped, so the digits follow the x run; the 78th character is cut.
  std::string cut = std::string(70, 'x') + "0123456";
  EXPECT_EQ(display.ShotRow(0, 3).substr(1, 77), cut);
  EXPECT_NE(display.ShotRow(0, 3)[78], '7');
  EXPECT_EQ(display.ShotAttribute(0, 1, 3), kText);
  EXPECT_EQ(display.ShotRow(0, 11).substr(1, 8), "line 10 ");
  EXPECT_EQ(display.ShotRow(0, 13).substr(1, 8), "line 16 ");
  EXPECT_EQ(display.ShotRow(0, 22).substr(1, 8), "line 25 ");
}

TEST_F(ViewReplyTest, EmptyReplyShowsEmptyHalves) {
  LoadReplyView(dir.Write("r.txt", ""), view);
  display.PushKey(screen::CharKey('q'));
  View();
  ASSERT_EQ(display.shots.size(), 1u);
  for (int row : {2, 11, 13, 22}) {
    EXPECT_EQ(display.ShotRow(0, row).substr(1, 77), std::string(77, ' ')) << "row " << row;
  }
  EXPECT_EQ(f.state.keys.pending_scan, 0);
}

TEST_F(ViewReplyTest, RestoresThePageAndLeavesTheScanCodePending) {
  LoadReplyView(dir.Write("r.txt", Numbered(1, 3)), view);
  f.screen.PutString(0, 0x07, 0, 0, "underneath");
  f.screen.PutString(0, 0x4F, 10, 24, "status");
  screen::ScreenImage before = display.Page(0);
  display.PushKey(screen::key::F(10));
  View();
  EXPECT_EQ(display.Page(0), before);
  EXPECT_EQ(f.state.keys.pending_scan, screen::scan::kF1 + 9);
}

TEST_F(ViewReplyTest, ALongNameStaysInsideTheTitleRow) {
  f.state.reply_name = std::string(120, 'N');
  display.PushKey(screen::CharKey('q'));
  View();
  std::string row2 = display.ShotRow(0, 2);
  EXPECT_EQ(row2.find('N'), std::string::npos) << row2;
  EXPECT_NE(display.ShotRow(0, 1)[78], 'N');
}

}  // namespace
}  // namespace pelko::editor
