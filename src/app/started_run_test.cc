// The start and end of a run on the headless display: the user's screen,
// page and cursor given back, the main screen drawn, the loads in order.
#include "app/started_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "config/config_record.h"
#include "editor/editor_state.h"
#include "phrases/phrase_list.h"
#include "phrases/recent_picks.h"
#include "screen/headless_display.h"
#include "screen/screen.h"
#include "sig/sig_block.h"
#include "support/screen_assert.h"
#include "support/temp_dir.h"

namespace pelko::app {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;
using test_support::CellBytes;

struct RunFixture {
  RunFixture() {
    record.FrameColor = 0x1F;
    record.StatusColor = 0x70;
    block.LineWidth = 40;
    // Gives both pages a pattern in which a misplaced cell shows. The second argument, row + col,
    // runs from 0 to 103 and differs between neighbours even in row 0, where each character is
    // 'a'.
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        for (uint8_t page : {0, 1}) {
          screen.PutCell(page, static_cast<uint8_t>(row + col), static_cast<uint8_t>(col),
                         static_cast<uint8_t>(row), static_cast<uint8_t>('a' + (row * col) % 26));
        }
      }
    }
    // The two pages get different cursor positions, so that a test can tell which page's cursor
    // was remembered and given back.
    screen.SetCursor(0, 12, 7);
    screen.SetCursor(1, 3, 4);
    screen.SetCursorShape(0x0607);
  }
  pelko::test_support::TempDir dir;
  screen::HeadlessDisplay display;
  screen::Screen screen{display};
  config::ConfigRecord record;
  sig::SigBlock block;
  phrases::TagPhraseList phrases;
  editor::EditorState state{screen, record, block, phrases};
  StartedRun started;
};

TEST(StartedRunTest, ScreenAndCursorComeBackCellForCell) {
  RunFixture r;
  // Taken before StartRun, which draws over page 0; the comparison after EndRun needs the user's
  // cells as they were.
  const screen::ScreenImage before = r.display.Page(0);
  StartRun(r.state, r.started, false, platform::FilePath(r.dir.Path("REPLY.TXT")), "REPLY.TXT");
  EXPECT_EQ(r.state.page, 0);
  EXPECT_EQ(r.display.ReadCursorShape(), screen::HiddenCursor);
  EXPECT_EQ(CellBytes(r.display, 0, 5, 1, 10), "Pelko 3.30");
  EXPECT_EQ(r.display.CellAt(0, 0, 0).Character(), 0xDA);
  // Changes cells after the main screen was drawn, so that the end has to bring back the saved
  // image whatever the run itself has put on the page.
  r.screen.PutString(0, 0x07, 10, 10, "drawn during the run");
  EXPECT_TRUE(EndRun(r.state, r.started).ok());
  EXPECT_EQ(r.display.Page(0), before);
  EXPECT_EQ(r.display.ReadCursorShape(), 0x0607);
  uint8_t column = 0, row = 0;
  r.display.ReadCursor(0, column, row);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(row, 7);
}

TEST(StartedRunTest, SecondPageLeavesPageZeroAlone) {
  RunFixture r;
  const screen::ScreenImage before = r.display.Page(0);
  StartRun(r.state, r.started, true, platform::FilePath(r.dir.Path("REPLY.TXT")), "REPLY.TXT");
  EXPECT_EQ(r.state.page, 1);
  EXPECT_EQ(r.display.ShownPage(), 1);
  EXPECT_EQ(CellBytes(r.display, 1, 5, 1, 10), "Pelko 3.30");
  // Compared while the run is still on page 1 as well as after its end: on this path no image of
  // page 0 is saved, so a change to it could not be undone.
  EXPECT_EQ(r.display.Page(0), before);
  EXPECT_TRUE(EndRun(r.state, r.started).ok());
  EXPECT_EQ(r.display.ShownPage(), 0);
  EXPECT_EQ(r.display.Page(0), before);
  uint8_t column = 0, row = 0;
  r.display.ReadCursor(1, column, row);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(r.display.ReadCursorShape(), 0x0607);
}

// A phrase file found nowhere leaves the list empty, but the sig and the reply are still loaded,
// and EndRun succeeds because there is no change to write.
TEST(StartedRunTest, LoadsAllThreeInputsAndAMissingOneStopsNone) {
  for (bool phrase_file_there : {true, false}) {
    RunFixture r;
    if (phrase_file_there)
      r.record.PhraseFile.Assign(r.dir.Write("TAGS.TXT", "One\r\n;c\r\nTwo\r\n"));
    else
      r.record.PhraseFile.Assign(r.dir.Path("NONE.TXT"));
    r.state.SigFileName.Assign(r.dir.Write("SIG.TXT", "Jane\r\n"));
    std::string reply = r.dir.Write("REPLY.TXT", "Hello\r\nworld\r\n");
    StartRun(r.state, r.started, false, platform::FilePath(reply), "SHOWN");
    EXPECT_EQ(r.phrases.PhraseCount(), phrase_file_there ? 2 : 0);
    EXPECT_EQ(r.block.LineCount, 1) << phrase_file_there;
    // The indexes count differently: Line(1) is the first line of the block, while ReplyHead[1]
    // below is the second line of the reply.
    EXPECT_EQ(r.block.Line(1).ToCp437String().substr(0, 4), "Jane");
    EXPECT_EQ(r.state.reply_view.ReplyHead[1].view(), "world");
    EXPECT_EQ(r.state.reply_path.str(), reply);
    EXPECT_EQ(r.state.reply_shown_name, "SHOWN");
    EXPECT_TRUE(EndRun(r.state, r.started).ok());
    EXPECT_EQ(r.phrases.PhraseCount(), 0) << "the phrases are released";
  }
}

TEST(StartedRunTest, PhraseFileRewrittenOnlyWhenChanged) {
  for (bool modified : {false, true}) {
    RunFixture r;
    r.record.PhraseFile.Assign(r.dir.Write("TAGS.TXT", "; comment\r\nOne\r\n"));
    StartRun(r.state, r.started, false, platform::FilePath(r.dir.Path("REPLY.TXT")), "REPLY.TXT");
    // EndRun writes the list back only when it counts as changed, so the test sets the flag itself
    // after appending. The comment line is no phrase but has to survive the rewrite.
    if (modified) {
      phrases::AppendPhrase(r.phrases, "Two", r.state.mode());
      r.phrases.PhrasesModified = true;
    }
    EXPECT_TRUE(EndRun(r.state, r.started).ok());
    EXPECT_EQ(r.dir.Read("TAGS.TXT"),
              modified ? "; comment\r\nOne\r\nTwo\r\n" : "; comment\r\nOne\r\n");
  }
}

TEST(StartedRunTest, UnicodeModeReadsAndRewritesInTheRunsMode) {
  RunFixture r;
  // Has to come before StartRun, since all three loads ask state.mode(), and EndRun writes the
  // phrases in the same mode.
  config::SetTextMode(r.state.record, config::TextMode::kUnicode);
  r.record.PhraseFile.Assign(r.dir.Write("TAGS.TXT", "; c\nEins \xFF\nZwei"));
  r.state.SigFileName.Assign(r.dir.Write("SIG.TXT", "Jörg\nlast"));
  std::string reply = r.dir.Write("REPLY.TXT", "Grüße\nWelt");
  StartRun(r.state, r.started, false, platform::FilePath(reply), "SHOWN");
  ASSERT_EQ(r.phrases.PhraseCount(), 2);
  EXPECT_EQ(r.block.LineCount, 2);
  // Five bytes for four letters, because ö takes two in UTF-8.
  EXPECT_EQ(ToUtf8(r.block.Line(1).view()).substr(0, 5), "Jörg");
  EXPECT_EQ(r.state.reply_view.ReplyHead[1].view(), "Welt");
  phrases::AppendPhrase(r.phrases, "Drei — ß", r.state.mode());
  r.phrases.PhrasesModified = true;
  EXPECT_TRUE(EndRun(r.state, r.started).ok());
  // The byte \xFF, which is not valid UTF-8, comes back unchanged. "Zwei" had no line end and gets
  // an LF, so that the new phrase starts on a line of its own.
  EXPECT_EQ(r.dir.Read("TAGS.TXT"), "; c\nEins \xFF\nZwei\nDrei — ß\n");
}

TEST(StartedRunTest, TheRecentPicksComeFromTheStateDirectoryAndGoBack) {
  for (bool kept : {false, true}) {
    // Shared by both runs, while each RunFixture has a temporary directory of its own. The phrase
    // file must keep its path too, because the memory file is chosen by the state directory and
    // that path.
    TempDir dir;
    const std::string tags = dir.Write("TAGS.TXT", "One\r\nTwo\r\nThree\r\n");
    const auto run = [&](const char* picked) {
      RunFixture r;
      r.record.PhraseFile.Assign(tags);
      if (kept) r.started.state_directory = dir.Path("state");
      StartRun(r.state, r.started, false, platform::FilePath(r.dir.Path("REPLY.TXT")), "REPLY.TXT");
      // Copied before RememberPick adds this run's pick, so the result shows only what an earlier
      // run left behind: nothing for the first, the hash of "One" for the second.
      const std::vector<uint64_t> loaded = r.state.recent_picks.hashes;
      phrases::RememberPick(r.state.recent_picks, picked, r.phrases.PhraseCount());
      EXPECT_TRUE(EndRun(r.state, r.started).ok());
      return loaded;
    };
    EXPECT_TRUE(run("One").empty());
    EXPECT_EQ(run("Two"),
              kept ? std::vector<uint64_t>{phrases::PhraseHash("One")} : std::vector<uint64_t>{});
    // An empty state_directory means no memory, so nothing may be created; otherwise the run makes
    // the directory that was not there before.
    EXPECT_EQ(fs::exists(dir.Path("state")), kept);
  }
}

TEST(StartedRunTest, AFileFoundButNotReadIsToldAndSuppliesNothing) {
  RunFixture r;
  // A directory under the file's name is found but cannot be read as a file. This holds for root
  // too, whom mode bits would not stop.
  fs::create_directory(r.dir.Path("TAGS.TXT"));
  fs::create_directory(r.dir.Path("SIG.TXT"));
  r.record.PhraseFile.Assign(r.dir.Path("TAGS.TXT"));
  r.state.SigFileName.Assign(r.dir.Path("SIG.TXT"));
  StartRun(r.state, r.started, false, platform::FilePath(r.dir.Path("REPLY.TXT")), "REPLY.TXT");
  EXPECT_EQ(r.phrases.PhraseCount(), 0);
  EXPECT_EQ(r.block.LineCount, 0);
  // The order is that of the loads in StartRun, the tag-phrase file before the sig file; the
  // failure of the first does not keep the second from being tried and told.
  EXPECT_EQ(r.started.unloaded,
            (std::vector<std::string>{
                "tag-phrase file not read: " + r.dir.Path("TAGS.TXT") + ": Is a directory",
                "sig file not read: " + r.dir.Path("SIG.TXT") + ": Is a directory"}));
  EXPECT_TRUE(EndRun(r.state, r.started).ok());
}

}  // namespace
}  // namespace pelko::app
