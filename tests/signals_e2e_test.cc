// The built programs ended by a signal while they wait for a key, in tmux,
// started from a shell: the terminal comes back to the shell (prompt shown,
// the normal screen, the cursor visible), no file is changed, and the exit
// status is 128 + the signal's number. Also the set-up's failed save on the
// binary: the terminal first, then the message.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "config/config_record.h"
#include "support/record_text.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

using test_support::ShellQuoted;
using test_support::TempDir;
using test_support::Tmux;
namespace fs = std::filesystem;

struct Signal {
  int number;
  const char* name;
};
constexpr Signal kSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}};

class SignalsEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    for (const char* program : {"pelko", "pelko-setup"}) {
      if (!fs::exists(Binary(program))) GTEST_SKIP() << Binary(program) << " is not built";
    }
    fs::create_directory(dir_.Path("conf"));
    phrases_ = dir_.Write("conf/TAGS.TAG", "First phrase\r\nSecond phrase\r\nThird phrase\r\n");
    reply_ = dir_.Write("REPLY.TXT", "> quoted\r\nanswer\r\n");
    record_ = dir_.Write(
        "conf/C.PKO", pelko::test_support::RecordText(pelko::test_support::SampleRecord(phrases_)));
    for (const std::string& file : {phrases_, reply_, record_}) {
      before_.push_back(TempDir::ReadFileBytes(file));
    }
  }

  static std::string Binary(const char* name) { return std::string(PELKO_BINARY_DIR) + "/" + name; }

  // added: what the tag-phrase file gained at the end ("" for nothing).
  void ExpectFilesUnchanged(const std::string& added = "") const {
    const std::string files[] = {phrases_, reply_, record_};
    for (std::size_t i = 0; i < before_.size(); ++i) {
      EXPECT_EQ(TempDir::ReadFileBytes(files[i]), before_[i] + (i == 0 ? added : "")) << files[i];
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    // The state files of the shell, the three files, the directory.
    EXPECT_EQ(names.size(), 6u) << ::testing::PrintToString(names);
  }

  // The run still answers keys (F3 opens the view, Esc closes it) and F10
  // signs, with the terminal given back.
  void ExpectAnswersAndSigns(Tmux& tmux) const {
    tmux.SendKeys("F3");
    ASSERT_TRUE(tmux.WaitForText("Head of")) << tmux.Capture();
    tmux.SendKeys("Escape");
    ASSERT_TRUE(tmux.WaitForText("Head of", false)) << tmux.Capture();
    tmux.SendKeys("F10");
    ExpectTerminalGivenBack(tmux, 0);
    EXPECT_NE(TempDir::ReadFileBytes(reply_).find("answer\r\n--\r\n"), std::string::npos);
  }

  void ExpectTerminalGivenBack(Tmux& tmux, int status) const {
    ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
    EXPECT_EQ(tmux.ExitStatus(), status);
    test_support::CursorState cursor = tmux.Cursor();
    EXPECT_FALSE(cursor.alternate_screen);
    EXPECT_TRUE(cursor.visible);
  }

  TempDir dir_;
  std::string phrases_, reply_, record_;
  std::vector<std::string> before_;
};

TEST_F(SignalsEndToEndTest, PelkoEndedWhileItWaitsForAKey) {
  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    Tmux tmux(Tmux::Shell(dir_.path().string()));
    tmux.RunInShell(ShellQuoted(Binary("pelko")) + " REPLY.TXT conf/C.PKO", dir_.path().string());
    ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
    std::optional<pid_t> pid = tmux.ProgramPid();
    ASSERT_TRUE(pid.has_value());
    // Changes that an ordinary end would write: a new tag-phrase, a layout.
    tmux.SendKeys("F2");
    ASSERT_TRUE(tmux.WaitForText("Add Tag-Phrase:")) << tmux.Capture();
    tmux.SendText("Typed before the signal");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForText("Add Tag-Phrase:", false)) << tmux.Capture();
    tmux.SendKeys("F8 F5");
    ASSERT_TRUE(tmux.WaitForQuiet());
    ASSERT_EQ(kill(*pid, signal.number), 0);
    ExpectTerminalGivenBack(tmux, 128 + signal.number);
    EXPECT_EQ(tmux.Capture().find("F10-Done"), std::string::npos) << tmux.Capture();
    // A hang-up (the window closed) or SIGTERM keeps the phrases typed in
    // the run; the reply and the record stay as they were.
    const bool keeps = signal.number == SIGHUP || signal.number == SIGTERM;
    ExpectFilesUnchanged(keeps ? "Typed before the signal\r\n" : "");
    dir_.Write("conf/TAGS.TAG", before_[0]);
  }
}

// Started with hang-up and interrupt ignored (nohup, trap ''): they stay
// ignored, and the run goes on to its signed end.
TEST_F(SignalsEndToEndTest, PelkoKeepsTheSignalsItsStarterIgnored) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  const std::string pelko = "exec " + ShellQuoted(Binary("pelko")) + " REPLY.TXT conf/C.PKO";
  tmux.RunInShell("sh -c " + ShellQuoted("trap '' HUP INT; " + pelko), dir_.path().string());
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  std::optional<pid_t> pid = tmux.ProgramPid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(kill(*pid, SIGHUP), 0);
  ASSERT_EQ(kill(*pid, SIGINT), 0);
  ExpectAnswersAndSigns(tmux);
}

// Bytes that start no UTF-8 character, a few hundred of them at once as a
// paste or a line noise would send them: dropped, and the keys after them
// still work.
TEST_F(SignalsEndToEndTest, PelkoOutlivesABurstOfUndecodableInput) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  tmux.RunInShell(ShellQuoted(Binary("pelko")) + " REPLY.TXT conf/C.PKO", dir_.path().string());
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  unsigned state = 530;
  std::string hex;
  for (int i = 0; i < 530; ++i) {
    state = state * 1103515245u + 12345u;
    char byte[8];
    std::snprintf(byte, sizeof byte, " %02x", 0x80 + (state >> 16) % 0x42);
    hex += byte;
  }
  tmux.Run("send-keys -t t -H" + hex);
  ASSERT_TRUE(tmux.WaitForQuiet(std::chrono::milliseconds(700)));
  EXPECT_FALSE(fs::exists(dir_.Path("status"))) << "still running";
  ExpectAnswersAndSigns(tmux);
}

// A terminal that cannot move the cursor is refused as no terminal is, and
// nothing is written.
TEST_F(SignalsEndToEndTest, PelkoRefusesATerminalThatCannotAddressTheCursor) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  tmux.RunInShell("env TERM=dumb " + ShellQuoted(Binary("pelko")) + " REPLY.TXT conf/C.PKO",
                  dir_.path().string());
  ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
  EXPECT_EQ(tmux.ExitStatus(), 1);
  const std::string screen = tmux.Run("capture-pane -p -J -t t");
  EXPECT_NE(screen.find("pelko: no terminal: terminal type \"dumb\" cannot address the cursor"),
            std::string::npos)
      << screen;
  ExpectFilesUnchanged();
}

TEST_F(SignalsEndToEndTest, SetupEndedWhileItWaitsForAKey) {
  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    Tmux tmux(Tmux::Shell(dir_.path().string()));
    tmux.RunInShell(ShellQuoted(Binary("pelko-setup")) + " conf/", dir_.path().string());
    ASSERT_TRUE(tmux.WaitForText("Choose a configuration file")) << tmux.Capture();
    std::optional<pid_t> pid = tmux.ProgramPid();
    ASSERT_TRUE(pid.has_value());
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForText("Signature ...")) << tmux.Capture();
    // The Border page, the border switched: changed in memory only.
    tmux.SendKeys("Down Down Down Enter");
    ASSERT_TRUE(tmux.WaitForText("Border    O")) << tmux.Capture();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForQuiet());
    ASSERT_EQ(kill(*pid, signal.number), 0);
    ExpectTerminalGivenBack(tmux, 128 + signal.number);
    EXPECT_EQ(tmux.Capture().find("Signature ..."), std::string::npos) << tmux.Capture();
    ExpectFilesUnchanged();
  }
}

TEST_F(SignalsEndToEndTest, SetupSaveIntoAVanishedDirectory) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  tmux.RunInShell(ShellQuoted(Binary("pelko-setup")) + " conf/", dir_.path().string());
  ASSERT_TRUE(tmux.WaitForText("Choose a configuration file")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Signature ...")) << tmux.Capture();
  tmux.SendKeys("End Enter");
  ASSERT_TRUE(tmux.WaitForText("Save Changes")) << tmux.Capture();
  fs::rename(dir_.Path("conf"), dir_.Path("gone"));
  tmux.SendKeys("Enter");
  ExpectTerminalGivenBack(tmux, ENOENT);
  // Wrapped lines joined: the message is longer than the pane is wide.
  const std::string screen = tmux.Run("capture-pane -p -J -t t");
  const std::size_t message = screen.find("pelko-setup: ");
  ASSERT_NE(message, std::string::npos) << screen;
  EXPECT_NE(screen.find("C.PKO: No such file or directory (error 2)", message), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("Save Changes"), std::string::npos) << screen;
  EXPECT_EQ(TempDir::ReadFileBytes(dir_.Path("gone/C.PKO")), before_[2]);
}

}  // namespace
}  // namespace pelko
