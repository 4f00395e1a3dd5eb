// Both programs in tmux at 80 x 24, the size most terminals open at, beside
// the same run at 80 x 25: every screen shows what 80 x 25 shows below its
// top row, the key summary, the status row and every window included.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
using test_support::ShellQuoted;
using test_support::Tmux;
using test_support::TmuxOptions;

// Drives pelko and pelko-setup through real terminal sessions and checks what is on the screen
// after each step. The fixture fills a directory with example files, TwoSizes starts one command
// there in two sessions, and a test then alternates SendKeys with SameBelowTheTopRow. That order
// matters: the check also waits for both programs to reach the expected screen, so the next key
// finds them in the same state. The news test needs no comparison and reads the status row of a
// single session.
const std::string kBinaries = PELKO_BINARY_DIR;

// The same command in two sessions, 80 x 25 and 80 x 24, sharing the keys.
class TwoSizes {
 public:
  TwoSizes(const std::string& directory, const std::string& command)
      : large_(Options(directory, command, 25)), small_(Options(directory, command, 24)) {}

  void SendKeys(const std::string& names) {
    large_.SendKeys(names);
    small_.SendKeys(names);
  }

  // Polls until the small session shows the large one's rows 1 to 24 and
  // both show text; the failure names both screens.
  ::testing::AssertionResult SameBelowTheTopRow(const std::string& text) {
    // Waiting for the text first matters: before either program has reacted to a key, the two old
    // screens match each other and would pass.
    if (!large_.WaitForText(text) || !small_.WaitForText(text)) {
      return ::testing::AssertionFailure() << "no \"" << text << "\":\n"
                                           << large_.Capture() << "\n"
                                           << small_.Capture();
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      large_.WaitForQuiet();
      std::vector<std::string> large = large_.Lines();
      std::vector<std::string> small = small_.Lines();
      // The sizes are checked first because this form of std::equal takes no end for the second
      // range. Small row 0 is compared with large row 1, and so on to small row 23 with large row
      // 24; large row 0 is never looked at.
      if (large.size() == 25 && small.size() == 24 &&
          std::equal(small.begin(), small.end(), large.begin() + 1)) {
        return ::testing::AssertionSuccess();
      }
      // Tested after the comparison, so at least one comparison is made however late the text
      // came.
      if (std::chrono::steady_clock::now() >= deadline) {
        return ::testing::AssertionFailure() << "at 80 x 25:\n"
                                             << large_.Capture() << "at 80 x 24:\n"
                                             << small_.Capture();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Read-only, so keys can go only through SendKeys and the two sessions stay in step.
  const Tmux& small() const { return small_; }

 private:
  static TmuxOptions Options(const std::string& directory, const std::string& command, int rows) {
    TmuxOptions options;
    options.directory = directory;
    // The echo puts the exit status on the screen, where a test can wait for it, and the sleep
    // keeps the session open long enough to read it.
    options.command = command + "; echo EXIT=$?; sleep 60";
    options.rows = rows;
    return options;
  }

  Tmux large_;
  Tmux small_;
};

class SmallTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    for (const char* name : {"pelko", "pelko-setup"}) {
      if (!fs::exists(kBinaries + "/" + name)) GTEST_SKIP() << name << " is not built";
    }
    test_support::CopyExamples(dir_, {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG", "REPLY.TXT"});
  }
  // Quoted because the result becomes part of a sh command line, where a space in the build path
  // would split it.
  std::string Program(const char* name) const { return ShellQuoted(kBinaries + "/" + name); }

  test_support::TempDir dir_;
};

TEST_F(SmallTerminalTest, EveryScreenOfPelkoShowsWhatMattersAt80x24) {
  // Two records: the chooser shows its list first.
  fs::copy_file(dir_.path() / "PELKO.PKO", dir_.path() / "NEWS.PKO");
  TwoSizes runs(dir_.path().string(), Program("pelko") + " REPLY.TXT ./");
  ASSERT_TRUE(runs.SameBelowTheTopRow("Choose a configuration file"));
  runs.SendKeys("Enter");
  ASSERT_TRUE(runs.SameBelowTheTopRow("F10-Done"));
  // Rows count from 0, so 22 and 23 are the last two of the 24.
  const std::vector<std::string> main = runs.small().Lines();
  EXPECT_NE(main[0].find("Pelko 3.30 - Sig-Block and Tag-Phrase Editor"), std::string::npos);
  EXPECT_NE(main[22].find("F1-Help"), std::string::npos) << "the key summary";
  EXPECT_NE(main[23].find("Extended"), std::string::npos) << "the status row";
  EXPECT_NE(main[23].find("7 lines!"), std::string::npos) << "more than news wants";

  runs.SendKeys("F1");
  ASSERT_TRUE(runs.SameBelowTheTopRow("Exit without Signing   Shift-F10"));
  runs.SendKeys("Space");
  ASSERT_TRUE(runs.SameBelowTheTopRow("F10-Done"));
  runs.SendKeys("F3");
  ASSERT_TRUE(runs.SameBelowTheTopRow("REPLY.TXT"));
  runs.SendKeys("Escape");
  ASSERT_TRUE(runs.SameBelowTheTopRow("F10-Done"));
  runs.SendKeys("F2");
  ASSERT_TRUE(runs.SameBelowTheTopRow("Add Tag-Phrase:"));
  runs.SendKeys("Escape");
  ASSERT_TRUE(runs.SameBelowTheTopRow("F10-Done"));
  runs.SendKeys("Escape");
  ASSERT_TRUE(runs.SameBelowTheTopRow("(Y/N)"));
  runs.SendKeys("y");
  EXPECT_TRUE(runs.small().WaitForText("EXIT=0")) << runs.small().Capture();
}

TEST_F(SmallTerminalTest, TheNewsSetShowsFourLinesThatDoNotStandOut) {
  // A directory of its own, because dir_ already holds files of the same names from the default
  // set.
  test_support::TempDir news;
  test_support::CopyExamples(news, {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG"}, "news");
  TmuxOptions options;
  options.directory = dir_.path().string();
  options.environment = {{"PELKO_CONFIG", news.path().string() + "/"}};
  // The shell in the session expands the variable; the double quotes keep its value one argument.
  options.command = Program("pelko") + " REPLY.TXT \"$PELKO_CONFIG\"; echo EXIT=$?; sleep 60";
  options.rows = 24;
  Tmux tmux(options);
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  // The awaited text may be drawn before the status row, so the row is read only once output has
  // stopped.
  ASSERT_TRUE(tmux.WaitForQuiet());
  const std::string status = tmux.Line(23);
  // The trailing space matters: "4 lines!" would not match.
  EXPECT_NE(status.find("4 lines "), std::string::npos) << status;
  EXPECT_EQ(status.find('!'), std::string::npos) << status;
  tmux.SendKeys("F10");
  EXPECT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Capture();
}

TEST_F(SmallTerminalTest, EveryPageOfPelkoSetupShowsWhatMattersAt80x24) {
  TwoSizes runs(dir_.path().string(), Program("pelko-setup"));
  ASSERT_TRUE(runs.SameBelowTheTopRow("Choose a configuration file"));
  runs.SendKeys("Enter");
  ASSERT_TRUE(runs.SameBelowTheTopRow("Signature ..."));
  EXPECT_NE(runs.small().Line(0).find("Pelko 3.30 SetUp Utility"), std::string::npos);
  // Each page of the main menu in turn, opened and closed again.
  const struct {
    const char* item;
    const char* shows;
  } pages[] = {{"Signature", "Cut-Line"}, {"Phrases", "Format "}, {"TagLine", "Edit TagLine"},
               {"Border", "Width "},      {"Text", "Files "},     {"Colors", "Messages"}};
  // Enter opens the selected entry and Down moves to the next, so the array must follow the order
  // of the menu. A selection that is off shows up as a missing page.shows.
  for (const auto& page : pages) {
    SCOPED_TRACE(page.item);
    runs.SendKeys("Enter");
    ASSERT_TRUE(runs.SameBelowTheTopRow(page.shows));
    if (std::string(page.item) == "Colors") {
      // The palette window of the first colour, and back.
      const std::string before = runs.small().Capture();
      runs.SendKeys("Enter");
      ASSERT_TRUE(runs.small().WaitForQuiet());
      // The page's text was on the screen before Enter too, so waiting for it cannot prove that a
      // window opened; a changed capture does.
      EXPECT_NE(runs.small().Capture(), before);
      ASSERT_TRUE(runs.SameBelowTheTopRow(page.shows));
      runs.SendKeys("Escape");
      ASSERT_TRUE(runs.SameBelowTheTopRow(page.shows));
    }
    runs.SendKeys("Escape");
    ASSERT_TRUE(runs.SameBelowTheTopRow("End SetUp ..."));
    runs.SendKeys("Down");
  }
  // Six pages have each ended with Down, so the selection is now on the seventh entry.
  runs.SendKeys("Enter");
  ASSERT_TRUE(runs.SameBelowTheTopRow("Quit (No Save)"));
  runs.SendKeys("Escape");
  ASSERT_TRUE(runs.SameBelowTheTopRow("End SetUp ..."));
  runs.SendKeys("Escape");
  EXPECT_TRUE(runs.small().WaitForText("EXIT=0")) << runs.small().Capture();
}

}  // namespace
}  // namespace pelko
