// pelko-setup as built, run on a terminal inside a private tmux server: the
// keys a user would press, then the bytes of the configuration file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/version.h"
#include "config/config_record.h"
#include "config/record_file.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace offset = config::offset;
using test_support::Tmux;

// A configuration record with values in every field, built from its layout.
std::string SampleRecord() {
  // Bytes no line below sets stay zero, so the border switch and the Unicode switch start off, and
  // a record from here is in PC mode.
  std::string bytes(config::kRecordSize, '\0');
  // Writes a length byte, then the characters, with no terminator: "Hi" becomes 2, 'H', 'i'. As
  // many bytes are replaced as are written, so the record keeps its size and later offsets hold.
  // Nothing checks the length against the field, so a caller must pass text that fits.
  auto put_string = [&](std::size_t at, std::string_view text) {
    bytes[at] = static_cast<char>(text.size());
    bytes.replace(at + 1, text.size(), text);
  };
  put_string(offset::kVersion, "3.30");
  put_string(offset::kSigFile, "/HOME/USER/SIG.TXT");
  put_string(offset::kPhraseFile, "/HOME/USER/PHRASES.TXT");
  put_string(offset::kTagLine, "Hi");
  // The 44 bytes cycle through '+', ',' and '-'. Neighbours differ, so a byte saved one place off
  // shows up in the comparison.
  for (std::size_t k = 0; k < 44; ++k)
    bytes[offset::kBorderChars + k] = static_cast<char>('+' + k % 3);
  // Runs through the alphabet again and again: entry 25 is 'z', entry 26 is 'a' once more and the
  // last, 127, is 'x'.
  for (std::size_t k = 0; k < 128; ++k)
    bytes[offset::kSevenBitMap + k] = static_cast<char>('a' + k % 26);
  bytes[offset::kCutLineOn] = '\xFF';
  bytes[offset::kTagLineOn] = '\xFF';
  // Below 80, so the width step in PickToggleStepEditAndSave goes to 73 and does not wrap.
  bytes[offset::kBorderWidth] = 72;
  bytes[offset::kBorderHeight] = 4;
  // Counts on the colour fields being single bytes in a row from the frame's to the status line's.
  // A field placed between them in the layout would be overwritten here too.
  for (std::size_t k = offset::kFrameColor; k <= offset::kStatusColor; ++k) bytes[k] = 0x1E;
  return bytes;
}

// Turns a record into hex pairs, so that a failed comparison prints bytes a reader can match up
// instead of raw control characters.
std::string Printable(const std::string& bytes) {
  std::string out;
  // Two digits, a space and the terminating NUL. The loop variable is unsigned for the same
  // reason: a negative char would be widened to an int and print as FFFFFFFF, cut off by the
  // buffer.
  char hex[4];
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02X ", c);
    out += hex;
  }
  return out;
}

// The record to start from: the shipped PC-mode one when it is there, else the sample.
std::string StartRecord() {
  std::filesystem::path example = std::filesystem::path(PELKO_SOURCE_DIR) / "examples/pc/PELKO.PKO";
  // An example of any other size is passed over for the sample. As either record may come back,
  // the tests read the old values from it or set the ones they depend on.
  if (std::filesystem::exists(example) && std::filesystem::file_size(example) == 448) {
    return test_support::TempDir::ReadFileBytes(example.string());
  }
  return SampleRecord();
}

std::string SetupProgram() {
  return std::string(PELKO_BINARY_DIR) + "/pelko-setup";
}

// pelko-setup run in dir, its one configuration file taken in the chooser;
// the pane shows its exit status when it ends.
test_support::TmuxOptions SetupIn(const test_support::TempDir& dir) {
  test_support::TmuxOptions options;
  // The semicolon lets the echo run whatever the exit status was, and a failed cd shows up as a
  // nonzero EXIT too. The sleep keeps the pane alive for a minute, so the tests can still read
  // that line after the program has ended.
  options.command = "cd " + test_support::ShellQuoted(dir.path().string()) + " && " +
                    test_support::ShellQuoted(SetupProgram()) + "; echo EXIT=$?; sleep 60";
  return options;
}

::testing::AssertionResult OpenTheOneFile(Tmux& tmux) {
  // Enter takes the entry the chooser stands on, so both the prompt and the file's name must be on
  // the screen before the key is sent.
  if (!tmux.WaitForText("Choose a configuration file or hit <ESC> to quit") ||
      !tmux.WaitForText("PELKO")) {
    return ::testing::AssertionFailure() << "no chooser:\n" << tmux.Capture();
  }
  tmux.SendKeys("Enter");
  if (!tmux.WaitForText("Signature ...") || !tmux.WaitForText("Pelko 3.30 SetUp Utility")) {
    return ::testing::AssertionFailure() << "no main menu:\n" << tmux.Capture();
  }
  return ::testing::AssertionSuccess();
}

// Without a word the user could not tell an empty directory from a quick Esc.
TEST(SetupEndToEnd, NothingToFindSaysSoOnStandardError) {
  if (!std::filesystem::exists(SetupProgram())) GTEST_SKIP() << SetupProgram() << " is not built";
  test_support::TempDir dir;
  dir.Write("notes.txt", "not a record");
  test_support::Outcome run = test_support::RunProgram(SetupProgram(), dir, {});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // Finding nothing is reported on standard error, yet the exit status is 0. The only file in the
  // directory does not fit the pattern.
  EXPECT_EQ(run.err, "pelko-setup: no configuration file (448 bytes) matches " +
                         dir.path().string() + "/*.PKO\n");
}

// Asked without a terminal, beside a record it would otherwise offer: the
// answer on standard output, nothing searched, opened or changed.
TEST(SetupEndToEnd, HelpAndVersionAnswerWithoutATerminal) {
  if (!std::filesystem::exists(SetupProgram())) GTEST_SKIP() << SetupProgram() << " is not built";
  test_support::TempDir dir;
  const std::string record = StartRecord();
  dir.Write("PELKO.PKO", record);
  for (const char* ask : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(ask);
    test_support::Outcome run = test_support::RunProgram(SetupProgram(), dir, {ask});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The version line is compared whole, the help only by its first line, so the option list can
    // grow without a change here.
    if (std::string(ask) == "--version") {
      EXPECT_EQ(run.out, "pelko-setup " + std::string(kPelkoVersion) + "\n");
    } else {
      EXPECT_TRUE(run.out.starts_with("Usage: pelko-setup [CONFIG] [-OPTIONS]\n")) << run.out;
    }
    EXPECT_EQ(dir.Read("PELKO.PKO"), record);
  }
}

// Changes three fields through the menus, the border switch, its width and the tag line, then
// compares the whole file with a record built by hand. A byte changed by accident anywhere else
// fails the test as well. Each key waits for the screen the one before it brings up, since keys
// sent too early would land on the wrong page.
TEST(SetupEndToEnd, PickToggleStepEditAndSave) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(SetupProgram())) GTEST_SKIP() << SetupProgram() << " is not built";

  test_support::TempDir dir;
  const std::string original = StartRecord();
  std::string file = dir.Write("PELKO.PKO", original);

  Tmux tmux(SetupIn(dir));
  ASSERT_TRUE(OpenTheOneFile(tmux));

  // Border page: border toggled, width stepped.
  tmux.SendKeys("Down Down Down Enter");
  // This text stands for the Border page: its appearance shows the page is open, its disappearance
  // after Escape that the main menu has the keys again.
  ASSERT_TRUE(tmux.WaitForText("Echoed    n/a")) << tmux.Capture();
  const uint8_t border_on = static_cast<uint8_t>(original[offset::kBorderOn]);
  const uint8_t width = static_cast<uint8_t>(original[offset::kBorderWidth]);
  // The step the page is expected to make: 72 gives 73, while 80 wraps round to 60.
  const uint8_t new_width = width < 80 ? static_cast<uint8_t>(width + 1) : 60;
  tmux.SendKeys("Enter");
  // The label depends on the switch in the starting record: a zero byte turns to On, any other
  // value to Off.
  ASSERT_TRUE(tmux.WaitForText(border_on == 0 ? "Border    On" : "Border    Off"))
      << tmux.Capture();
  tmux.SendKeys("Down Enter");
  char width_text[32];
  std::snprintf(width_text, sizeof width_text, "Width     %02u", new_width);
  ASSERT_TRUE(tmux.WaitForText(width_text)) << tmux.Capture();
  tmux.SendKeys("Escape");
  // With false the wait is for the text to go. Without it, the Up that follows could still move
  // within the Border page.
  ASSERT_TRUE(tmux.WaitForText("Echoed    n/a", false)) << tmux.Capture();

  // TagLine page: the text replaced.
  tmux.SendKeys("Up Enter");
  ASSERT_TRUE(tmux.WaitForText("Edit TagLine")) << tmux.Capture();
  tmux.SendKeys("Down Enter");
  ASSERT_TRUE(tmux.WaitForText("Enter a TagLine (optional):")) << tmux.Capture();
  const std::string tag_line = "Sent with care";
  tmux.SendText(tag_line);
  // The old text longer than the new one would keep its tail: take it off.
  const std::size_t old_length = static_cast<uint8_t>(original[offset::kTagLine]);
  // "Sent with care" has 14 characters. An old text of 20 needs six rounds of End and Backspace,
  // while the sample's "Hi" needs none.
  for (std::size_t i = tag_line.size(); i < old_length; ++i) tmux.SendKeys("End BSpace");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Enter a TagLine (optional):", false)) << tmux.Capture();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Edit TagLine", false)) << tmux.Capture();

  // End page: Save Changes.
  tmux.SendKeys("End Enter");
  ASSERT_TRUE(tmux.WaitForText("Save Changes")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Capture();
  // The main menu's text must be gone from the pane once the program has ended.
  EXPECT_EQ(tmux.Capture().find("Signature ..."), std::string::npos) << "terminal not given back";

  // The expected record starts from what OpenedForEditing makes of the original, not from the raw
  // bytes, and only the edited fields are set on top.
  std::string expected = test_support::OpenedForEditing(original);
  // The toggle inverts all the bits: 0 becomes 0xFF and 0xFF becomes 0. The cast keeps the low
  // byte of the promoted int.
  expected[offset::kBorderOn] = static_cast<char>(~border_on);
  expected[offset::kBorderWidth] = static_cast<char>(new_width);
  expected[offset::kTagLine] = static_cast<char>(tag_line.size());
  // Only the new text's 14 bytes are replaced. What lies behind them in the field stays as it was,
  // so the saved file must keep the rest of a longer old text there.
  expected.replace(offset::kTagLine + 1, tag_line.size(), tag_line);
  std::string saved = test_support::TempDir::ReadFileBytes(file);
  ASSERT_EQ(saved.size(), 448u);
  EXPECT_EQ(Printable(saved), Printable(expected));
}

// Toggles three times, to UTF-8, back to PC-437 and to UTF-8 again, which shows that the switch
// works both ways and that the last state is the one saved.
TEST(SetupEndToEnd, TheTextPageTogglesTheFileModeAndSavesIt) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(SetupProgram())) GTEST_SKIP() << SetupProgram() << " is not built";

  test_support::TempDir dir;
  std::string original = StartRecord();
  original[offset::kUnicodeOn] = '\0';  // PC mode, as every record of the old format
  std::string file = dir.Write("PELKO.PKO", original);

  Tmux tmux(SetupIn(dir));
  ASSERT_TRUE(OpenTheOneFile(tmux));
  // The fifth item of the main menu. Its label is checked before Enter opens it.
  tmux.SendKeys("Down Down Down Down");
  ASSERT_TRUE(tmux.WaitForText("Text      ...")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Files  PC-437")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Files   UTF-8")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Files  PC-437")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Files   UTF-8")) << tmux.Capture();
  tmux.SendKeys("Down Enter");  // Main Menu
  ASSERT_TRUE(tmux.WaitForText("Files   UTF-8", false)) << tmux.Capture();

  // End page, opened on item 2 (carried from the Text page): Save Changes.
  tmux.SendKeys("End Enter");
  ASSERT_TRUE(tmux.WaitForText("Save Changes")) << tmux.Capture();
  tmux.SendKeys("Home Enter");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Capture();

  std::string expected = test_support::OpenedForEditing(original);
  expected[offset::kUnicodeOn] = static_cast<char>(0xFF);
  std::string saved = test_support::TempDir::ReadFileBytes(file);
  ASSERT_EQ(saved.size(), 448u);
  EXPECT_EQ(Printable(saved), Printable(expected));
}

// The Text page's toggle, once, then Main Menu and Save Changes.
::testing::AssertionResult ToggleTheModeAndSave(const test_support::TempDir& dir, const char* from,
                                                const char* to) {
  Tmux tmux(SetupIn(dir));
  if (auto opened = OpenTheOneFile(tmux); !opened) return opened;
  tmux.SendKeys("Down Down Down Down Enter");
  // Seeing the old mode first shows that the page read it from the file. In the second call of the
  // signing test, that is the mode the first call saved.
  if (!tmux.WaitForText(from))
    return ::testing::AssertionFailure() << from << "\n" << tmux.Capture();
  tmux.SendKeys("Enter");
  if (!tmux.WaitForText(to)) return ::testing::AssertionFailure() << to << "\n" << tmux.Capture();
  tmux.SendKeys("Down Enter");
  // The page must be closed before End is sent, or the key would move within the Text page.
  if (!tmux.WaitForText(to, false)) return ::testing::AssertionFailure() << tmux.Capture();
  tmux.SendKeys("End Enter");
  if (!tmux.WaitForText("Save Changes")) return ::testing::AssertionFailure() << tmux.Capture();
  tmux.SendKeys("Home Enter");
  if (!tmux.WaitForText("EXIT=0")) return ::testing::AssertionFailure() << tmux.Capture();
  return ::testing::AssertionSuccess();
}

// What pelko appends to "> quoted\n" with option A.
std::string SignedWithOptionA(const test_support::TempDir& dir) {
  // Written afresh on each call, so a second signing starts from the same nine bytes and not from
  // a reply already signed.
  const std::string reply = "> quoted\n";
  dir.Write("reply.txt", reply);
  test_support::Outcome run = test_support::RunPelko(dir, {"reply.txt", "PELKO.PKO", "A"});
  // The fatal ASSERT macros need a function returning void, so these checks let the code run on
  // after a failure. That is why the substr below caps its start: a position past the end would
  // throw.
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string after = dir.Read("reply.txt");
  EXPECT_TRUE(after.starts_with(reply)) << after;
  return after.substr(std::min(after.size(), reply.size()));
}

// One directory goes through both modes: saved as UTF-8 and signed, then saved back as PC-437 and
// signed again. The same signature and frame must come out in each mode's own encoding and line
// ends.
TEST(SetupEndToEnd, PelkoSignsInTheModeTheTextPageSaved) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(SetupProgram())) GTEST_SKIP() << SetupProgram() << " is not built";

  test_support::TempDir dir;
  std::string original = StartRecord();
  original[offset::kUnicodeOn] = '\0';
  original[offset::kCutLineOn] = '\xFF';
  // The length byte for the seven characters of "SIG.TXT". The two must change together.
  original[offset::kSigFile] = 7;
  original.replace(offset::kSigFile + 1, 7, "SIG.TXT");
  dir.Write("PELKO.PKO", original);
  dir.Write("SIG.TXT", "Ann Example\r\n");

  ASSERT_TRUE(ToggleTheModeAndSave(dir, "Files  PC-437", "Files   UTF-8"));
  EXPECT_EQ(static_cast<uint8_t>(dir.Read("PELKO.PKO")[offset::kUnicodeOn]), 0xFF);
  const std::string unicode = SignedWithOptionA(dir);
  EXPECT_TRUE(unicode.starts_with("-- \n")) << unicode;
  // SIG.TXT itself ends its line with CR LF, so the signature's line end has to be converted, not
  // copied.
  EXPECT_EQ(unicode.find('\r'), std::string::npos) << unicode;
  EXPECT_NE(unicode.find("Ann Example"), std::string::npos) << unicode;
  EXPECT_NE(unicode.find("\u2502"), std::string::npos) << "the frame in UTF-8:\n" << unicode;

  ASSERT_TRUE(ToggleTheModeAndSave(dir, "Files   UTF-8", "Files  PC-437"));
  EXPECT_EQ(dir.Read("PELKO.PKO")[offset::kUnicodeOn], 0);
  const std::string pc = SignedWithOptionA(dir);
  EXPECT_TRUE(pc.starts_with("--\r\n")) << pc;
  EXPECT_NE(pc.find("Ann Example"), std::string::npos) << pc;
  // The same vertical line as U+2502 above, as its single byte in code page 437.
  EXPECT_NE(pc.find('\xB3'), std::string::npos) << "the frame in code page 437:\n" << pc;
  // Visits each line feed and looks at the byte before it, so one bare LF among CR LF ends is
  // caught and its position printed.
  for (std::size_t at = pc.find('\n'); at != std::string::npos; at = pc.find('\n', at + 1)) {
    EXPECT_EQ(pc[at - 1], '\r') << "line end at " << at << ":\n" << pc;
  }
}

// Follows a colour from the setup program through the file to the screen: the frame colour is
// changed and saved, the byte is checked, then pelko runs on the same record and its terminal
// output is searched for the new colour.
TEST(SetupEndToEnd, AColourSavedOnTheColorsPageShowsInPelkosFrame) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!std::filesystem::exists(SetupProgram())) GTEST_SKIP() << SetupProgram() << " is not built";
  const std::string pelko = std::string(PELKO_BINARY_DIR) + "/pelko";
  if (!std::filesystem::exists(pelko)) GTEST_SKIP() << pelko << " is not built";

  test_support::TempDir dir;
  const std::string examples = std::string(PELKO_SOURCE_DIR) + "/examples/pc/";
  for (const char* name : {"PELKO.SIG", "PELKO.TAG", "REPLY.TXT"}) {
    std::filesystem::copy_file(examples + name, dir.path() / name);
  }
  std::string original = StartRecord();
  original[offset::kFrameColor] = 0x1B;  // light cyan on blue
  dir.Write("PELKO.PKO", original);
  std::filesystem::create_directory(dir.path() / "state");

  {
    // The inner block ends this session before the one that runs pelko is made.
    Tmux tmux(SetupIn(dir));
    ASSERT_TRUE(OpenTheOneFile(tmux));
    tmux.SendKeys("Down Down Down Down Down Enter");
    ASSERT_TRUE(tmux.WaitForText("Tag-Phrases")) << tmux.Capture();
    tmux.SendKeys("Enter");  // Frame
    ASSERT_TRUE(tmux.WaitForText("Sample Text")) << tmux.Capture();
    // Left steps one foreground colour down and leaves the background alone: 0x1B becomes 0x1A.
    // Enter takes it and closes the colour choice.
    tmux.SendKeys("Left Enter");
    ASSERT_TRUE(tmux.WaitForText("Sample Text", false)) << tmux.Capture();
    tmux.SendKeys("End Enter");  // Main Menu
    ASSERT_TRUE(tmux.WaitForText("Tag-Phrases", false)) << tmux.Capture();
    tmux.SendKeys("End Enter");
    ASSERT_TRUE(tmux.WaitForText("Save Changes")) << tmux.Capture();
    tmux.SendKeys("Home Enter");
    ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Capture();
  }
  // Checked before pelko starts, so a colour that was not saved is told apart from one that is
  // drawn wrongly.
  EXPECT_EQ(static_cast<uint8_t>(dir.Read("PELKO.PKO")[offset::kFrameColor]), 0x1A);

  // Pelko keeps its memory of recent picks under the state directory, so this run gets one inside
  // the test's own directory.
  const std::string state = dir.Path("state");
  Tmux tmux(Tmux::Shell(dir.path().string(), {{"XDG_STATE_HOME", state}}));
  tmux.RunInShell(test_support::ShellQuoted(pelko) + " REPLY.TXT PELKO.PKO", state);
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  // The status text may show before the rest is drawn, so the capture waits until the output has
  // settled.
  ASSERT_TRUE(tmux.WaitForQuiet());
  // 0x1A: light green (ANSI bright 2) on blue (ANSI 4).
  const std::string colours = tmux.Capture(true);
  // The PC attribute and ANSI number the colours differently: blue is 1 in the attribute but 4 in
  // ANSI, giving 44 for the background. Bright foregrounds start at 90, so light green is 92 and
  // the old light cyan 96. The frame's corner must be the first thing on the screen.
  EXPECT_TRUE(colours.starts_with("\x1b[92m\x1b[44m┌───")) << colours.substr(0, 200);
  EXPECT_EQ(colours.find("\x1b[96m"), std::string::npos) << "the old light cyan is gone";
  // Leaves pelko by Shift-F10 and a yes to its question. The shell prompt coming back shows that
  // it ended.
  tmux.SendKeys("S-F10");
  ASSERT_TRUE(tmux.WaitForText("(Y/N)")) << tmux.Capture();
  tmux.SendText("y");
  EXPECT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
}

}  // namespace
}  // namespace pelko
