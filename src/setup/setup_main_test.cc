#include "setup/setup_main.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_record.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

namespace pelko::setup {
namespace {

using screen::HeadlessDisplay;
namespace key = screen::key;
namespace offset = config::offset;

// Counts in screen cells, not bytes: a box-drawing cell becomes several bytes of UTF-8, so the
// result can be compared with literals that hold such characters.
std::string Text(const screen::VideoModel& display, int row, int from, int count) {
  std::string out;
  for (int column = from; column < from + count; ++column) {
    screen::AppendUtf8(out, screen::Cp437ToUnicode(display.CellAt(0, column, row).Character()));
  }
  return out;
}

// A headless display that can act on the file system while the program
// waits for its n-th key (counting from 0).
class HookedDisplay : public HeadlessDisplay {
 public:
  std::function<void(int)> on_wait;
  void Show(const screen::VideoModel& model) override {
    if (on_wait) on_wait(KeyWaits());
    KeyScript::Show(model);
  }
};

// A record as a delivered file might hold it, with bytes in the fields no
// page touches, so that a rewrite that loses any of them shows.
std::string RecordFile() {
  std::string bytes(config::kRecordSize, '\0');
  // Keeps the low eight bits of i * 7 + 3, so neighbouring bytes differ: byte 297 gets 2082 - 2048
  // = 34, which is 0x22.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  // Writes a length byte and then the characters; "Hi" becomes 2, H, i. The bytes behind the text
  // keep the pattern, and the size of the record does not change.
  auto put_string = [&](std::size_t at, std::string_view text) {
    bytes[at] = static_cast<char>(text.size());
    bytes.replace(at + 1, text.size(), text);
  };
  put_string(offset::kVersion, "1.0");
  put_string(offset::kSigFile, "/HOME/SIG.TXT");
  put_string(offset::kPhraseFile, "/HOME/PHRASES.TXT");
  put_string(offset::kTagLine, "Hi");
  bytes[offset::kCutLineOn] = '\xFF';
  bytes[offset::kFormatOn] = '\x00';
  bytes[offset::kTagLineOn] = '\xFF';
  bytes[offset::kBorderOn] = '\x00';
  bytes[offset::kBorderWidth] = 72;
  bytes[offset::kBorderHeight] = 5;
  bytes[offset::kCharSet] = 12;
  bytes[offset::kCharSet + 1] = 0;
  return bytes;
}

struct Outcome {
  // Stays at -1 when SetupMain never returned, so an unfinished run cannot pass for status 0.
  int status = -1;
  std::string out;
  std::string err;
  bool waiting = false;  // still waiting for a key when the script ran out
};

Outcome RunSetup(HeadlessDisplay& display, const std::vector<std::string>& args) {
  Outcome outcome;
  pelko::StringOut out, err;
  try {
    outcome.status = SetupMain(args, display, out, err);
  } catch (const screen::KeysExhausted&) {
    outcome.waiting = true;
  }
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

class SetupMainTest : public ::testing::Test {
 protected:
  // Gives each test one valid file and a screen with known text, colours and cursor position. The
  // page is copied last, after all of this has been drawn, as the picture that must come back.
  void SetUp() override {
    original_ = RecordFile();
    file_ = dir_.Write("home.pko", original_);
    // The user's screen before the program starts.
    screen::Screen screen(display_);
    screen.PutString(0, 0x1E, 0, 0, "user's screen");
    screen.PutString(0, 0x07, 0, 24, "$ prompt");
    screen.SetCursor(0, 9, 24);
    display_.SetCursorShape(0x0607);
    start_page_ = display_.Page(0);
  }
  // Passes the directory with a slash at its end, so the program has to look for the files itself
  // and show the chooser.
  std::vector<std::string> Args() const { return {dir_.path().string() + "/"}; }
  std::string FileNow() const { return test_support::TempDir::ReadFileBytes(file_); }
  void ExpectScreenGivenBack() {
    EXPECT_EQ(display_.Page(0), start_page_);
    // The program ends with its normal cursor shape and does not save the one it found; only the
    // position is compared with the value from SetUp.
    EXPECT_EQ(display_.ReadCursorShape(), screen::NormalCursor);
    uint8_t column = 0, row = 0;
    display_.ReadCursor(0, column, row);
    EXPECT_EQ(column, 9);
    EXPECT_EQ(row, 24);
  }

  test_support::TempDir dir_;
  std::string original_;
  std::string file_;
  HookedDisplay display_;
  screen::ScreenImage start_page_{};
};

// Changes live in the record in memory until they are saved. Esc in the main menu ends the loop
// without the End page, so the toggled Format must not reach the file.
TEST_F(SetupMainTest, EscInTheMainMenuLeavesTheFileAfterChanges) {
  display_.PushKeys({key::kEnter,                           // the one file
                     key::kDown, key::kEnter, key::kEnter,  // Phrases: Format toggled
                     key::kEsc, key::kEsc});                // page, main menu
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileNow(), original_);
  ExpectScreenGivenBack();
}

// The item number is carried from one page to the next: the Signature page is left on its item 3,
// so the End page opens there and one Up reaches item 2. Without that earlier visit the same keys
// would choose something else.
TEST_F(SetupMainTest, QuitWithoutSavingLeavesTheFile) {
  display_.PushKeys({key::kEnter,               // the one file
                     key::kEnter, key::kEnter,  // Signature: Cut-Line toggled
                     key::kEnd, key::kEnter,    // Main Menu
                     key::kEnd, key::kEnter,    // End SetUp
                     key::kUp, key::kEnter});   // Quit (No Save): the page
                                                // opens on item 3, carried
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FileNow(), original_);
  ExpectScreenGivenBack();
}

// Edits two pages and saves. After the Border page the menu stands on item 4 again, so a single Up
// is enough for TagLine. End moves behind the old text before typing, and "Hi" with " there" gives
// 8 characters, the new length byte.
TEST_F(SetupMainTest, SaveChangesWritesTheRecord) {
  display_.PushKeys({key::kEnter,                                      // the one file
                     key::kDown, key::kDown, key::kDown, key::kEnter,  // Border page
                     key::kEnter,                                      // Border on
                     key::kDown, key::kEnter,                          // Width 73
                     key::kEsc,                                        // back to the menu
                     key::kUp, key::kEnter,                            // TagLine page
                     key::kDown, key::kEnter, key::kEnd});             // Edit TagLine
  display_.PushText(" there");
  display_.PushKeys({key::kEnter, key::kEsc,  // prompt, page
                     key::kEnd, key::kEnter,  // End SetUp
                     key::kEnter});           // Save Changes (page item 0 after Esc)
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The expected file starts from the record as opening leaves it, not from the raw bytes on disk;
  // the changed fields are then put on top.
  std::string expected = test_support::OpenedForEditing(original_);
  expected[offset::kBorderOn] = static_cast<char>(0xFF);
  expected[offset::kBorderWidth] = 73;
  expected[offset::kTagLine] = 8;
  expected.replace(offset::kTagLine + 1, 8, "Hi there");
  EXPECT_EQ(FileNow(), expected);
  ExpectScreenGivenBack();
}

TEST_F(SetupMainTest, TheTextPageTogglesTheFileModeAndSaveWritesIt) {
  // The record's byte at 297 is 0x22 (Unicode mode); once toggled it is 0x00,
  // toggled again 0xFF.
  struct Case {
    // Any value but zero counts as on: one press turns 0x22 into 0x00, and the next writes 0xFF
    // and does not bring 0x22 back.
    int presses;
    uint8_t saved;
  } cases[] = {{1, 0x00}, {2, 0xFF}};
  ASSERT_EQ(original_[offset::kUnicodeOn], 0x22);
  for (const Case& test : cases) {
    // The case before has saved over the file, so each one starts from a fresh copy, and from a
    // new display with no keys left over.
    file_ = dir_.Write("home.pko", original_);
    HeadlessDisplay display;
    display.PushKeys({key::kEnter,                                                    // the file
                      key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter});  // Text page
    for (int i = 0; i < test.presses; ++i) display.PushKey(key::kEnter);
    display.PushKeys({key::kDown, key::kEnter,  // Main Menu
                      key::kEnd, key::kEnter,   // End SetUp
                      key::kHome,               // from item 2, carried
                      key::kEnter});            // Save Changes
    Outcome run = RunSetup(display, Args());
    EXPECT_FALSE(run.waiting) << test.presses;
    EXPECT_EQ(run.status, 0) << test.presses;
    std::string expected = test_support::OpenedForEditing(original_);
    expected[offset::kUnicodeOn] = static_cast<char>(test.saved);
    EXPECT_EQ(FileNow(), expected) << test.presses;
  }
}

TEST_F(SetupMainTest, SaveWritesTheChangedColourAndNoneOfTheOthers) {
  // Pins the starting colour that the expected 0xD4 below rests on: one foreground step up from
  // 0xD3.
  ASSERT_EQ(static_cast<uint8_t>(original_[offset::kFrameColor]), 0xD3);
  // Meanwhile a pelko run stores a colour this run leaves alone.
  display_.on_wait = [this](int wait) {
    // Wait 0 is the chooser and wait 1 the main menu's first. By then the record has been loaded,
    // so this write falls between the program's reading and its saving.
    if (wait != 1) return;
    std::string now = FileNow();
    now[offset::kSigColor] = 0x1E;
    dir_.Write("home.pko", now);
  };
  display_.PushKey(key::kEnter);  // the one file
  for (int i = 0; i < 5; ++i) display_.PushKey(key::kDown);
  display_.PushKeys({key::kEnter,                            // Colors page
                     key::kEnter, key::kRight, key::kEnter,  // Frame: foreground up
                     key::kEnd, key::kEnter,                 // Main Menu
                     key::kEnd, key::kEnter,                 // End SetUp
                     key::kHome, key::kEnter});              // Save Changes
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::string expected = test_support::OpenedForEditing(original_);
  expected[offset::kFrameColor] = static_cast<char>(0xD4);
  // The colour stored meanwhile must survive, which fails if the save writes back the whole record
  // as it was loaded.
  expected[offset::kSigColor] = 0x1E;
  EXPECT_EQ(FileNow(), expected);
  ExpectScreenGivenBack();
}

TEST_F(SetupMainTest, BackgroundAndMainMenu) {
  // The only key goes to the chooser; the main menu then waits without one and stays on the
  // screen.
  display_.PushKeys({key::kEnter});
  Outcome run = RunSetup(display_, Args());
  ASSERT_TRUE(run.waiting);
  EXPECT_EQ(Text(display_, 1, 7, 24), "Pelko 3.30 SetUp Utility");
  EXPECT_EQ(Text(display_, 2, 0, 1), "├");
  EXPECT_EQ(Text(display_, 4, 4, 15), "┌─────────────┐");
  const char* items[] = {"Signature ...", "Phrases   ...", "TagLine   ...", "Border    ...",
                         "Text      ...", "Colors    ...", "End SetUp ..."};
  // The box has its top at row 4 and its left edge at column 4, so item k is on row 4 + k from
  // column 5, and the bottom line is on row 12.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(Text(display_, 4 + k, 5, 13), items[k - 1]) << k;
  EXPECT_EQ(Text(display_, 12, 4, 15), "└─────────────┘");
  // The highlighted first item is 07, and the row under the box shows its shadow as 08.
  EXPECT_EQ(display_.RowAttributes(0, 5).substr(5 * 2, 2), "07");
  EXPECT_EQ(display_.RowAttributes(0, 13).substr(5 * 2, 2), "08");
  // The chooser's boxes are gone from the large box.
  EXPECT_EQ(Text(display_, 7, 25, 10), "          ");
  EXPECT_EQ(display_.ReadCursorShape(), screen::HiddenCursor);
}

TEST_F(SetupMainTest, MenuComesBackOnTheItemLastChosen) {
  // Each script ends back in the main menu and then runs out, so the highlight can be read from
  // the screen. End and Up reach item 6, which must be lit again after the Colors page is left.
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    int highlighted;
  } cases[] = {
      {"after the Text page",
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter, key::kDown, key::kEnter},
       5},
      {"after Esc on the Text page",
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter, key::kEsc},
       5},
      {"after the Colors page", {key::kEnd, key::kUp, key::kEnter, key::kEnd, key::kEnter}, 6},
      {"after the Border page", {key::kDown, key::kDown, key::kDown, key::kEnter, key::kEsc}, 4},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    display.PushKey(key::kEnter);
    for (uint16_t k : test.keys) display.PushKey(k);
    Outcome run = RunSetup(display, Args());
    ASSERT_TRUE(run.waiting) << test.what;
    // All seven rows are checked, so a second highlight left behind by an earlier item fails as
    // well.
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(display.RowAttributes(0, 4 + k).substr(5 * 2, 2),
                k == test.highlighted ? "07" : "70")
          << test.what << " item " << k;
    }
  }
  // None of these runs saved, so they could share one file, and it must be unchanged.
  EXPECT_EQ(FileNow(), original_);
}

TEST_F(SetupMainTest, FileOfAnotherSizeIsNotOffered) {
  std::filesystem::remove(file_);
  // One byte more than the record's 448, under a name that does match, so the size alone rules it
  // out.
  file_ = dir_.Write("long.pko", original_ + "x");
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "pelko-setup: no configuration file (448 bytes) matches " +
                         dir_.path().string() + "/*.PKO\n");
  // With nothing to list, the program must end without asking for a key.
  EXPECT_EQ(display_.KeyWaits(), 0);
  EXPECT_EQ(FileNow(), original_ + "x");
  ExpectScreenGivenBack();
}

// Esc gives an empty file name, as a failed search does, but it must end without a message: the
// user knows what was pressed.
TEST_F(SetupMainTest, EscInTheChooser) {
  display_.PushKeys({key::kEsc});
  Outcome run = RunSetup(display_, Args());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(FileNow(), original_);
  ExpectScreenGivenBack();
}

TEST_F(SetupMainTest, NamedConfigOption) {
  dir_.Write("other.pko", original_);
  // One Esc more than needed: if the chooser were passed over, the main menu would take the first
  // one and the count would still be 1, but a second wait shows up as 2.
  display_.PushKeys({key::kEsc, key::kEsc});
  Outcome run = RunSetup(display_, {dir_.Path("HOME.PKO"), "-s"});
  EXPECT_EQ(run.status, 0);
  // One file listed, the set-up shows it even so.
  EXPECT_EQ(display_.KeyWaits(), 1);
}

TEST_F(SetupMainTest, FileThatCannotBeReadEndsWithTheErrorNumber) {
  display_.on_wait = [this](int wait) {
    // The chooser has already listed the file at its first wait. Removing it there makes the Enter
    // that follows choose a name that can no longer be opened.
    if (wait == 0) std::filesystem::remove(file_);
  };
  display_.PushKeys({key::kEnter});
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  EXPECT_EQ(run.status, ENOENT);
  EXPECT_NE(run.err.find("pelko-setup: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(error 2)"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.back(), '\n');
  // The first line break must also be the last character, so the message is exactly one line.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
}

TEST_F(SetupMainTest, FileThatCannotBeWrittenEndsWithTheErrorNumber) {
  display_.PushKeys({key::kEnter, key::kEnd, key::kEnter});
  display_.on_wait = [this](int wait) {
    // While the End page waits: the directory goes away under the program.
    if (wait == 3) std::filesystem::remove_all(dir_.path());
  };
  display_.PushKeys({key::kEnter});
  Outcome run = RunSetup(display_, Args());
  EXPECT_FALSE(run.waiting);
  // The error number is left open here; what counts is that it is not 0 and that the message and
  // the exit status agree.
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("(error " + std::to_string(run.status) + ")"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace pelko::setup
