// The terminal backend end to end: screen_demo runs in tmux at 80 x 25 and
// gets real keys from tmux; the screen is read back with its colours.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

using test_support::Tmux;

const std::string kDemo = std::string(PELKO_BINARY_DIR) + "/screen_demo";

class TerminalEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!std::filesystem::exists(kDemo)) GTEST_SKIP() << kDemo << " is not built";
  }

  // Starts the demo from the shell and waits until it has drawn.
  bool StartDemo(Tmux& tmux, const std::string& prefix = "", const std::string& arguments = "") {
    tmux.RunInShell(prefix + test_support::ShellQuoted(kDemo) + arguments, dir_.path().string());
    bool drawn = tmux.WaitForText("Last key: key none");
    EXPECT_TRUE(drawn) << tmux.Capture();
    return drawn;
  }

  // Sends one key and waits for the demo to show its code.
  void ExpectKey(Tmux& tmux, const std::string& name, const std::string& code) {
    tmux.SendKeys(name);
    EXPECT_TRUE(tmux.WaitForText("Last key: key " + code)) << name << "\n" << tmux.Capture();
  }

  void ExpectTerminalGivenBack(Tmux& tmux, int status) {
    ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
    EXPECT_EQ(tmux.ExitStatus(), status);
    test_support::CursorState cursor = tmux.Cursor();
    EXPECT_FALSE(cursor.alternate_screen);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(tmux.Capture().find("CP437 glyphs"), std::string::npos)
        << "the user's screen is back";
  }

  test_support::TempDir dir_;
};

// The server's socket lies in the driver's own temporary directory, not the
// shared /tmp/tmux-UID, and is gone with the driver.
TEST_F(TerminalEndToEndTest, TheServerSocketGoesWithTheDriver) {
  std::filesystem::path socket;
  {
    Tmux tmux(Tmux::Shell(dir_.path().string()));
    socket = tmux.socket();
    ASSERT_TRUE(tmux.WaitForText(Tmux::kPrompt)) << tmux.Capture();
    EXPECT_TRUE(std::filesystem::is_socket(socket)) << socket;
    EXPECT_TRUE(std::filesystem::equivalent(socket.parent_path().parent_path(),
                                            std::filesystem::temp_directory_path()));
  }
  EXPECT_FALSE(std::filesystem::exists(socket.parent_path())) << socket;
}

TEST_F(TerminalEndToEndTest, GlyphsColoursAndKeys) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartDemo(tmux));
  EXPECT_TRUE(tmux.Cursor().alternate_screen);
  EXPECT_FALSE(tmux.Cursor().visible) << "HiddenCursor hides it";
  EXPECT_TRUE(tmux.Line(2).starts_with(" ┌────────────────────────────────┐")) << tmux.Line(2);
  EXPECT_TRUE(tmux.Line(4).starts_with(" ├────────────────────────────────┤")) << tmux.Line(4);
  EXPECT_TRUE(tmux.Line(5).starts_with(" │ ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼│")) << tmux.Line(5);
  EXPECT_TRUE(tmux.Line(8).starts_with(" │`abcdefghijklmnopqrstuvwxyz{|}~⌂│")) << tmux.Line(8);
  EXPECT_TRUE(tmux.Line(9).starts_with(" │ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ│")) << tmux.Line(9);
  EXPECT_TRUE(tmux.Line(12).starts_with(" │αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0│"))
      << tmux.Line(12);

  // 16 colours: PC blue background is ANSI 4, PC yellow the bright ANSI 3.
  std::string colours = tmux.Capture(true);
  EXPECT_NE(colours.find("\x1b[97m\x1b[44m  Pelko screen demo"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[93m\x1b[44m┌"), std::string::npos);
  EXPECT_NE(colours.find("\x1b[31m\x1b[46mRed on cyan"), std::string::npos);
  EXPECT_NE(colours.find("\x1b[90m\x1b[40m "), std::string::npos) << "the shadow is dark grey";
  EXPECT_NE(colours.find("\x1b[5m"), std::string::npos) << "bit 7 blinks";

  ExpectKey(tmux, "F1", "3B00");
  ExpectKey(tmux, "S-F6", "5900");
  ExpectKey(tmux, "C-F6", "6300");
  ExpectKey(tmux, "C-F10", "6700");
  ExpectKey(tmux, "M-r", "1300");
  ExpectKey(tmux, "M-a", "1E00");
  ExpectKey(tmux, "C-Left", "7300");
  ExpectKey(tmux, "C-Right", "7400");
  ExpectKey(tmux, "Home", "4700");
  ExpectKey(tmux, "End", "4F00");
  ExpectKey(tmux, "PPage", "4900");
  ExpectKey(tmux, "NPage", "5100");
  ExpectKey(tmux, "Enter", "1C0D");
  ExpectKey(tmux, "BSpace", "0E08");
  ExpectKey(tmux, "Tab", "0F09");
  ExpectKey(tmux, "Escape", "011B");  // shown only once the escape delay is over
  tmux.SendText("é");
  EXPECT_TRUE(tmux.WaitForText("Last key: key 0082")) << tmux.Capture();
  tmux.SendText("€x");  // € has no CP437 code: only x arrives
  EXPECT_TRUE(tmux.WaitForText("Last key: key 2D78")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("0082 2D78"), std::string::npos) << "nothing came between";

  tmux.SendText("p");
  ASSERT_TRUE(tmux.WaitForText("Type a line")) << tmux.Capture();
  test_support::CursorState cursor = tmux.Cursor();
  EXPECT_TRUE(cursor.visible) << "the line editor shows the cursor";
  EXPECT_GE(cursor.y, 19);
  EXPECT_LE(cursor.y, 22);
  tmux.SendText("hi");
  tmux.SendKeys("Enter");
  EXPECT_TRUE(tmux.WaitForText("Text: hi")) << tmux.Capture();

  tmux.SendText("q");
  ExpectTerminalGivenBack(tmux, 0);
}

// Bytes that are no UTF-8 arrive in the same read as the keys after them:
// only they are dropped.
TEST_F(TerminalEndToEndTest, InvalidBytesInAReadLoseOnlyThemselves) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartDemo(tmux));
  tmux.SendText("p");
  ASSERT_TRUE(tmux.WaitForText("Type a line")) << tmux.Capture();
  tmux.SendKeys("-H ed a0 80 42 43 44");
  std::string letters = "ff";
  for (char c = 'a'; c < 'a' + 20; ++c)
    letters += " " + std::to_string(c / 16) + "0123456789abcdef"[c % 16];
  tmux.SendKeys("-H " + letters);
  tmux.SendKeys("-H c3 a9 ff 0d");
  EXPECT_TRUE(tmux.WaitForText("Text: BCDabcdefghijklmnopqrst\u00e9")) << tmux.Capture();
  tmux.SendText("q");
  ExpectTerminalGivenBack(tmux, 0);
}

TEST_F(TerminalEndToEndTest, WideAndCombiningGlyphsWhereTheyBelong) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartDemo(tmux));
  // Each wide glyph once over its two columns, x and its accent in one; the
  // wide glyph at column 79 has no room and is a blank.
  EXPECT_EQ(tmux.Line(15),
            "  Glyphs: Łódź 日本語 🙂 x\u0301!" + std::string(51, ' ') + "| ")
      << tmux.Capture();

  // Typed text CP437 lacks reaches a prompt that takes any character; the
  // accent typed after x joins it; Backspace takes the wide glyph whole.
  tmux.SendText("u");
  ASSERT_TRUE(tmux.WaitForText("Type any line")) << tmux.Capture();
  tmux.SendText("a日本");
  tmux.SendKeys("BSpace");
  tmux.SendText("x\u0301🙂b");
  ASSERT_TRUE(tmux.WaitForText("a日x\u0301🙂b")) << tmux.Capture();
  test_support::CursorState cursor = tmux.Cursor();
  EXPECT_EQ(cursor.x, 11 + 1 + 2 + 1 + 2 + 1) << "behind b: a, 日, x́, 🙂, b";
  tmux.SendKeys("Enter");
  EXPECT_TRUE(tmux.WaitForText("Text: a日x\u0301🙂b")) << tmux.Capture();

  tmux.SendText("q");
  ExpectTerminalGivenBack(tmux, 0);
}

TEST_F(TerminalEndToEndTest, EightColourTerminalUsesBoldForBrightAndStillGetsTheKeys) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartDemo(tmux, "env TERM=screen "));
  std::string colours = tmux.Capture(true);
  EXPECT_NE(colours.find("\x1b[1m\x1b[37m\x1b[44m  Pelko screen demo"), std::string::npos)
      << colours;
  EXPECT_EQ(colours.find("\x1b[97m"), std::string::npos) << "no colour beyond the eighth";
  ExpectKey(tmux, "S-F6", "5900");
  ExpectKey(tmux, "C-F10", "6700");
  ExpectKey(tmux, "C-Left", "7300");
  ExpectKey(tmux, "Home", "4700");
  ExpectKey(tmux, "End", "4F00");
  tmux.SendText("q");
  ExpectTerminalGivenBack(tmux, 0);
}

TEST_F(TerminalEndToEndTest, SecondPageIsShownAndPageZeroAtTheEnd) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartDemo(tmux, "", " -p"));
  EXPECT_TRUE(tmux.Line(5).starts_with(" │ ☺☻♥")) << tmux.Capture();
  ExpectKey(tmux, "F10", "4400");
  tmux.SendText("q");
  ExpectTerminalGivenBack(tmux, 0);
}

TEST_F(TerminalEndToEndTest, EndingSignalsGiveTheTerminalBack) {
  for (int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    Tmux tmux(Tmux::Shell(dir_.path().string()));
    ASSERT_TRUE(StartDemo(tmux));
    std::optional<pid_t> pid = tmux.ProgramPid();
    ASSERT_TRUE(pid.has_value());
    kill(*pid, number);
    ExpectTerminalGivenBack(tmux, 128 + number);
  }
}

}  // namespace
}  // namespace pelko
