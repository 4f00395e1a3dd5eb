// The terminal backend on a pseudo-terminal: what it writes for a page, the
// keys it decodes from the bytes real terminals send, and how it ends.
#include "terminal/terminal_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "screen/keys.h"
#include "support/code_points.h"
#include "support/in_child.h"
#include "support/pty.h"
#include "support/stand_in_terminal.h"

#include "base/glyph_text.h"
#include "support/strings.h"

namespace pelko::terminal {
namespace {

using test_support::Hex;
namespace key = screen::key;
using screen::KeyCode;
using test_support::PseudoTerminal;
using test_support::StandInTerminal;

// Writes through page 0's cursor and moves it to the cell, so a test that depends on the cursor's
// place must set it again afterwards.
void Put(screen::VideoModel& model, int column, int row, uint8_t character, uint8_t attribute) {
  model.MoveCursor(0, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
  model.WriteCharAttr(0, character, attribute, 1);
}

TEST(TerminalDisplayTest, EveryCellIsAGlyphAndNoneAControlCharacter) {
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), "xterm-256color"});
  // Lays the codes 64 to a row from row 2 on: code 200 lands in column 200 % 64 = 8 of row 2 + 200
  // / 64 = 5.
  for (int c = 0; c < 256; ++c) Put(display, c % 64, 2 + c / 64, static_cast<uint8_t>(c), 0x1E);
  display.SetCursorShape(screen::HiddenCursor);
  display.Render();
  std::string out = pty.TakeOutput();
  for (const char* glyph : {"☺", "♥", "↑", "↓", "▼", "⌂", "Ç", "é", "░", "╬", "■"}) {
    EXPECT_NE(out.find(glyph), std::string::npos) << glyph;
  }
  // Only the terminal's own controls: escape sequences and cursor motion.
  for (unsigned char byte : out) {
    // The bytes of a character beyond ASCII are 0x80 and above and pass. What this catches is a C0
    // code or DEL sent raw where its PC glyph belongs.
    bool control = byte < 0x20 || byte == 0x7F;
    bool allowed = byte == 0x1B || byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t';
    EXPECT_TRUE(!control || allowed) << "control byte 0x" << std::hex << int{byte};
  }
  display.Close();
}

TEST(TerminalDisplayTest, ClustersAndWideGlyphsAreSentOnceAndControlsNever) {
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), "xterm-256color"});
  display.SetCursorShape(screen::HiddenCursor);
  display.Render();
  // Discards the opening sequences and the first frame, so that the counts below are of the second
  // frame alone.
  pty.TakeOutput();
  const char32_t x_acute[] = {U'x', 0x0301};
  const Glyph glyphs[] = {SplitGlyphs("日").at(0), Glyph::FromCodePoints(x_acute),
                          Glyph::FromCodePoint(0x1B), Glyph::FromCodePoint(0x9B),
                          SplitGlyphs("🙂").at(0)};
  display.MoveCursor(0, 10, 3);
  for (const Glyph& g : glyphs) {
    uint8_t column = 0, row = 0;
    display.ReadCursor(0, column, row);
    display.WriteCharAttr(0, g, 0x07, 1);
    // Steps by the glyph's own width: 日 in column 10 puts the next glyph in column 12, clear of
    // its second half.
    display.MoveCursor(0, static_cast<uint8_t>(column + g.Width()), row);
  }
  // The last column of an 80-column row cannot hold a glyph of two, so the count of 日 below stays
  // at the one written in row 3.
  display.MoveCursor(0, 79, 4);
  display.WriteCharAttr(0, glyphs[0], 0x07, 1);  // no room: a blank
  display.Render();
  std::string out = pty.TakeOutput();
  auto count = [&](std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("日"), 1u) << "once for its two columns";
  EXPECT_EQ(count("🙂"), 1u);
  EXPECT_EQ(count("x\u0301"), 1u) << "the mark with its letter";
  EXPECT_EQ(count("\u2190"), 1u) << "ESC as its PC glyph";
  EXPECT_EQ(count("\uFFFD"), 1u) << "a C1 control replaced";
  for (unsigned char byte : out) {
    bool control = byte < 0x20 || byte == 0x7F;
    bool allowed = byte == 0x1B || byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t';
    EXPECT_TRUE(!control || allowed) << "control byte 0x" << std::hex << int{byte};
  }
  // The loop above lets every byte from 0x80 up through, so U+009B in its UTF-8 form needs a check
  // of its own.
  EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos) << "no C1 control as UTF-8";
  display.Close();
}

TEST(TerminalDisplayTest, ARenderSendsOnlyWhatChanged) {
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), "xterm-256color"});
  const std::string text = "Unchanged text";
  for (std::size_t i = 0; i < text.size(); ++i) Put(display, static_cast<int>(i), 0, text[i], 0x07);
  display.SetCursorShape(screen::HiddenCursor);
  display.Render();
  ASSERT_NE(pty.TakeOutput().find(text), std::string::npos);
  // The model is the same as in the frame before, so not even a cursor movement may be sent.
  display.Render();
  EXPECT_EQ(pty.TakeOutput(), "") << "nothing changed, nothing sent";
  Put(display, 40, 12, 0xB1, 0x4E);
  display.Render();
  std::string out = pty.TakeOutput();
  EXPECT_NE(out.find("▒"), std::string::npos);
  EXPECT_EQ(out.find("Unchanged"), std::string::npos);
  // One changed cell needs a cursor movement, its colours and the three bytes of its character.
  // The bound leaves room for these but not for 80 cells sent in full.
  EXPECT_LT(out.size(), 64u) << out;
  display.Close();
}

TEST(TerminalDisplayTest, ShowsTheShownPage) {
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), "xterm-256color"});
  // Page 1 is written before it is shown. Going back to page 0 must then cover the three letters
  // with that page's own cells and not send them again.
  display.MoveCursor(1, 0, 0);
  display.WriteCharAttr(1, 'P', 0x07, 3);
  display.ShowPage(1);
  display.Render();
  EXPECT_NE(pty.TakeOutput().find("PPP"), std::string::npos);
  display.ShowPage(0);
  display.Render();
  EXPECT_EQ(pty.TakeOutput().find("PPP"), std::string::npos);
  display.Close();
}

// The bytes end at their NUL, so a case cannot feed a zero byte. The key holds the PC scan code in
// its high byte and the character in its low one: 0x1E61 is scan code 0x1E with 'a', 0x61.
struct KeyCase {
  const char* bytes;
  uint16_t key;
};

// Feeds each key's bytes, as the terminal named would send them, and reads the key.
void ExpectKeys(const char* term, std::initializer_list<KeyCase> cases) {
  SCOPED_TRACE(term);
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), term});
  // Opens the terminal and gets its measurement over with before a key's bytes are fed, so that
  // they are read as keys.
  display.Render();
  for (const KeyCase& c : cases) {
    std::string shown;
    // Spells the escape byte out, so a failure prints the sequence as text and does not send it to
    // the terminal showing the test's output.
    for (const char* b = c.bytes; *b; ++b)
      shown += *b == 27 ? std::string("ESC") : std::string(1, *b);
    // One terminal serves all the cases in turn. A byte left unread from one sequence would come
    // back as the key of the next case and fail there.
    pty.Feed(c.bytes);
    EXPECT_EQ(Hex(display.WaitKey()), Hex(c.key)) << shown;
  }
  display.Close();
}

// Keys expected whatever the terminal type. Both 0x7F and 0x08 are Backspace, since terminals
// differ in which they send. Byte 3 must arrive as Ctrl+C's key and raise no SIGINT. A lone escape
// byte is Esc, while one with a letter right behind it is Alt and that letter.
const std::initializer_list<KeyCase> kCommonKeys = {
    {"a", 0x1E61},
    {"Q", 0x1051},
    {"\r", key::kEnter},
    {"\x7f", key::kBackspace},
    {"\x08", key::kBackspace},
    {"\t", key::kTab},
    {"\x03", 0x2E03},
    {"\x1b", key::kEsc},
    {"\x1br", key::kAltR},
    {"\xc3\xa9", KeyCode(0, 130)},  // é
    {"\xe2\x82\xac"
     "x",
     0x2D78},  // € has no CP437 code: ignored, then x
};

// In these sequences the number after the semicolon gives the modifiers: 2 is Shift, 5 is Ctrl, 7
// is Ctrl with Alt. The last case sends Ctrl+Alt+Left and then x, and expects x: the sequence is
// dropped whole, and none of its bytes may turn up as typed characters.
TEST(TerminalDisplayTest, KeysOfXterm) {
  ExpectKeys("xterm-256color", kCommonKeys);
  ExpectKeys("xterm-256color", {{"\x1bOP", key::F(1)},
                                {"\x1b[17~", key::F(6)},
                                {"\x1b[21~", key::F(10)},
                                {"\x1b[1;2Q", key::ShiftF(2)},
                                {"\x1b[17;2~", key::ShiftF(6)},
                                {"\x1b[21;2~", key::ShiftF(10)},
                                {"\x1b[1;5P", key::CtrlF(1)},
                                {"\x1b[17;5~", key::CtrlF(6)},
                                {"\x1b[21;5~", key::CtrlF(10)},
                                {"\x1b[1;5D", key::kCtrlLeft},
                                {"\x1b[1;5C", key::kCtrlRight},
                                {"\x1bOH", key::kHome},
                                {"\x1bOF", key::kEnd},
                                {"\x1b[5~", key::kPgUp},
                                {"\x1b[6~", key::kPgDn},
                                {"\x1b[2~", key::kIns},
                                {"\x1b[3~", key::kDel},
                                {"\x1bOA", key::kUp},
                                {"\x1bOB", key::kDown},
                                {"\x1bOD", key::kLeft},
                                {"\x1bOC", key::kRight},
                                {"\x1b[1;7D"
                                 "x",
                                 0x2D78}});
}

TEST(TerminalDisplayTest, KeysInsideTmux) {
  // Home and End come as ESC [1~ and ESC [4~ here, where the xterm test feeds ESC OH and ESC OF.
  // They must be known under all three types below, even where the type's own entry names the
  // other form.
  const std::initializer_list<KeyCase> tmux = {
      {"\x1bOP", key::F(1)},         {"\x1b[17;2~", key::ShiftF(6)}, {"\x1b[1;2Q", key::ShiftF(2)},
      {"\x1b[17;5~", key::CtrlF(6)}, {"\x1b[21;5~", key::CtrlF(10)}, {"\x1b[1;5D", key::kCtrlLeft},
      {"\x1b[1~", key::kHome},       {"\x1b[4~", key::kEnd},         {"\x1b[5~", key::kPgUp},
      {"\x1b[6~", key::kPgDn}};
  // tmux sends the same whatever TERM its pane has; the terminfo entries differ.
  for (const char* term : {"tmux-256color", "screen", "xterm-256color"}) {
    ExpectKeys(term, kCommonKeys);
    ExpectKeys(term, tmux);
  }
}

TEST(TerminalDisplayTest, KeysOfTheLinuxConsole) {
  ExpectKeys("linux", kCommonKeys);
  // The console has forms of its own: F1 to F5 carry a second bracket, shifted function keys have
  // separate numbers (25 for Shift+F1, 34 for Shift+F8) in place of a modifier, and the arrows
  // come with a bracket where xterm's have an O.
  ExpectKeys("linux", {{"\x1b[[A", key::F(1)},
                       {"\x1b[[E", key::F(5)},
                       {"\x1b[17~", key::F(6)},
                       {"\x1b[21~", key::F(10)},
                       {"\x1b[25~", key::ShiftF(1)},
                       {"\x1b[34~", key::ShiftF(8)},
                       {"\x1b[1~", key::kHome},
                       {"\x1b[4~", key::kEnd},
                       {"\x1b[2~", key::kIns},
                       {"\x1b[3~", key::kDel},
                       {"\x1b[5~", key::kPgUp},
                       {"\x1b[6~", key::kPgDn},
                       {"\x1b[D", key::kLeft},
                       {"\x1b[A", key::kUp}});
}

TEST(TerminalDisplayTest, AResizeIsAbsorbedAndASmallTerminalSaysSo) {
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), "xterm-256color"});
  Put(display, 0, 0, 'A', 0x07);
  Put(display, 79, 24, 'Z', 0x07);
  display.Render();
  pty.TakeOutput();
  pty.Resize(40, 10);
  // The signal and the x both come before the wait, so WaitKey has to redraw for the new size
  // before it returns the key. The test calls no Render after this point: all later output comes
  // from the waits.
  raise(SIGWINCH);
  pty.Feed("x");
  EXPECT_EQ(Hex(display.WaitKey()), Hex(screen::CharKey('x')));
  std::string small = pty.TakeOutput();
  EXPECT_NE(small.find("smaller than 80 x 24"), std::string::npos) << small;
  EXPECT_EQ(small.find('Z'), std::string::npos) << "the cell beyond the terminal is not drawn";
  // The model has not changed since the first frame, so Z comes back only if growing the terminal
  // redraws cells that were drawn once already.
  pty.Resize(80, 25);
  raise(SIGWINCH);
  pty.Feed("y");
  EXPECT_EQ(Hex(display.WaitKey()), Hex(screen::CharKey('y')));
  std::string whole = pty.TakeOutput();
  EXPECT_NE(whole.find('Z'), std::string::npos) << "drawn again whole";
  display.Close();
}

// Without a terminal nothing is taken and the reason goes up to the caller.
// Each case runs in a child: curses keeps what a failed open allocated.
TEST(TerminalDisplayTest, NoTerminalIsThrownWithItsReason) {
  // The reason is compared by its beginning alone, which leaves the wording after it free.
  struct Case {
    const char* what;
    std::string device;
    std::string term;
    std::string reason_start;
  };
  PseudoTerminal pty(80, 25, false);
  const Case cases[] = {
      {"no such device", "/nonexistent/tty", "", "/nonexistent/tty: No such file"},
      {"not a terminal", "/dev/null", "", "/dev/null: not a terminal"},
      {"unknown terminal type", pty.path(), "no-such-terminal",
       "unknown terminal type \"no-such-terminal\""},
      // Frames are drawn by moving the cursor; a terminal that cannot is none.
      {"no cursor addressing", pty.path(), "dumb",
       "terminal type \"dumb\" cannot address the cursor"},
  };
  for (const Case& c : cases) {
    const test_support::ChildRun child =
        test_support::RunInChildWithReport(false, [&](std::string& report) {
          // Made outside the try block: construction must not throw, because the terminal is first
          // opened by the key wait.
          TerminalDisplay display({"prog", c.device, c.term});
          try {
            display.WaitKey();
          } catch (const NoTerminalError& failure) {
            report = failure.what();
            return 0;
          }
          return 1;
        });
    EXPECT_EQ(child.code, 0) << c.what << ": the wait returned or the child did not exit";
    EXPECT_EQ(child.report.rfind(c.reason_start, 0), 0u) << c.what << ": " << child.report;
  }
}

// Runs body in a child that uses the pseudo-terminal and returns its wait
// status and everything it wrote. The child ends itself; 99 means body returned.
template <typename Body>
std::pair<int, std::string> RunChild(PseudoTerminal& pty, Body body, bool hang_up = false) {
  // The pipe tells the parent when the child has its terminal open. Its byte is written by body,
  // at the point each test chooses.
  int ready[2];
  if (pipe(ready) != 0) return {-1, ""};
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    body(pty, ready[1]);
    _exit(99);
  }
  // With the parent's copy of the write end closed, a child that dies before it is ready ends the
  // read below with 0 bytes, where it would otherwise block for good.
  close(ready[1]);
  std::string out;
  char buffer[4096];
  char signal_byte;
  bool child_ready = read(ready[0], &signal_byte, 1) == 1;
  close(ready[0]);
  // A pseudo-terminal hangs up when the last descriptor of its master is closed. The child has a
  // copy from the fork, so a test of a hang-up closes that one in body as well.
  if (child_ready && hang_up) pty.CloseMaster();
  int status = -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // Reads all the while the child runs: a child whose output nobody takes would block once the
    // terminal's buffer is full, and never reach its end.
    if (pty.master() >= 0) {
      pollfd p{pty.master(), POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        ssize_t n = read(pty.master(), buffer, sizeof buffer);
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // What the child wrote just before it ended may still be on its way.
      while (pty.master() >= 0) {
        // Stops after 50 ms without output, or when the read fails because the child's side is
        // closed.
        pollfd p{pty.master(), POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) break;
        ssize_t n = read(pty.master(), buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
      }
      return {status, out};
    }
  }
  // Past the ten seconds the child is killed and reaped, so that no process outlives the test.
  // Neither this -2 nor the -1 for a failed pipe passes WIFEXITED, so callers see both as
  // failures.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return {-2, out};
}

TEST(TerminalDisplayTest, EndingSignalsGiveTheTerminalBack) {
  for (int number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(number));
    PseudoTerminal pty(80, 25, false);
    // A wait that returned a key would let body come back and give 99, so the expected status
    // proves that the process ended inside WaitKey.
    auto [status, out] = RunChild(pty, [number](PseudoTerminal& p, int ready) {
      TerminalDisplay display({"test", p.path(), "xterm-256color"});
      display.Render();
      if (write(ready, "r", 1) != 1) _exit(98);
      // Delivered before the wait begins, so WaitKey must act on a signal that has already come as
      // well as on one that interrupts it.
      raise(number);
      display.WaitKey();
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    // The shell's convention for a death by signal: SIGTERM is 15, so the status is 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + number);
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "the user's screen is back";
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "the cursor is shown";
  }
}

TEST(TerminalDisplayTest, ALostTerminalEndsAsAHangUpInsteadOfSpinning) {
  PseudoTerminal pty(80, 25, false);
  auto [status, out] = RunChild(
      pty,
      [](PseudoTerminal& p, int ready) {
        TerminalDisplay display({"test", p.path(), "xterm-256color"});
        display.Render();
        // Drops the child's own copy of the master before it reports ready. The parent then closes
        // the last one, and the terminal is gone while the child waits or is about to.
        p.CloseMaster();
        if (write(ready, "r", 1) != 1) _exit(98);
        display.WaitKey();
      },
      /*hang_up=*/true);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
}

// A few hundred random bytes that no UTF-8 character starts with (those that
// continue one, and two that start none): none is the end of the terminal.
std::string InputBurst() {
  // The fixed seed repeats the same bytes from run to run, so a failure can be reproduced.
  std::mt19937 random(530);
  std::uniform_int_distribution<int> byte(0x80, 0xC1);
  std::string burst;
  for (int i = 0; i < 530; ++i) burst += static_cast<char>(byte(random));
  return burst;
}

// Differs from the 98 of a failed pipe write and the 99 of a body that returned, so the exit
// status alone shows that q was read.
constexpr int kAnsweredQ = 7;

// In the child: waits for keys until q comes, within a bound of key waits.
void WaitForQ(TerminalDisplay& display) {
  // Passes over any other key the burst may yield. The bound ends a wait that keeps returning
  // without q; one that never returns is ended by RunChild's deadline.
  for (int i = 0; i < 5000; ++i) {
    if (display.WaitKey() == screen::CharKey('q')) _exit(kAnsweredQ);
  }
}

TEST(TerminalDisplayTest, ABurstOfUndecodableInputIsDroppedAndKeysStillCome) {
  PseudoTerminal pty(80, 25, false);
  auto [status, out] = RunChild(pty, [](PseudoTerminal& p, int ready) {
    TerminalDisplay display({"test", p.path(), "xterm-256color"});
    display.Render();
    if (write(ready, "r", 1) != 1) _exit(98);
    // Feeds from a second thread because the main one is inside WaitKey. It is detached, not
    // joined, since _exit ends the process as soon as a q is read.
    std::thread typist([&p] {
      p.Feed(InputBurst());
      // Curses keeps a broken character open while bytes keep coming within
      // its read timeout: the q comes after a pause.
      for (int i = 0; i < 12; ++i) {
        // Twelve pauses of 700 ms make 8.4 seconds, which keeps every q within RunChild's ten.
        // Several are sent because an early one may still be taken as part of a broken character.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        p.Feed("q");
      }
    });
    typist.detach();
    WaitForQ(display);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), kAnsweredQ);
}

TEST(TerminalDisplayTest, ASignalIgnoredAtStartStaysIgnored) {
  for (int number : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    PseudoTerminal pty(80, 25, false);
    auto [status, out] = RunChild(pty, [number](PseudoTerminal& p, int ready) {
      // Must come before the terminal is opened, as for a program started with the signal ignored:
      // the session has to find it so and leave it.
      signal(number, SIG_IGN);
      TerminalDisplay display({"test", p.path(), "xterm-256color"});
      display.Render();
      if (write(ready, "r", 1) != 1) _exit(98);
      raise(number);
      // Waits in the terminal's input until WaitForQ reads it. A process ended by the signal would
      // exit with 128 + number and not with kAnsweredQ.
      p.Feed("q");
      WaitForQ(display);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kAnsweredQ);
  }
}

// Every glyph of the shown page is on the stand-in in its own columns: a
// glyph of one code point exactly there (the border, the text around a
// cluster, the blanks a shorter phrase leaves), any other as clusters that
// start and end within its columns and hold nothing but its code points.
void ExpectEachGlyphInItsColumns(StandInTerminal& terminal, const screen::VideoModel& model,
                                 const std::string& what) {
  terminal.Settle();
  // Text that runs past the last column wraps and can push the page up, which would shift every
  // row compared below.
  EXPECT_EQ(terminal.Scrolled(), 0) << what;
  for (int row = 0; row < screen::kRows; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      const Glyph g = model.CellAt(0, column, row).glyph;
      if (g.IsContinuation()) continue;
      const std::u32string points = test_support::CodePointsOf(g.Utf8());
      const std::string where = what + ", row " + std::to_string(row) + " column " +
                                std::to_string(column) + ": " + terminal.RowText(row);
      if (points.size() == 1 && g.Width() == 1) {
        EXPECT_EQ(terminal.At(row, column), points) << where;
        // StartOf gives the column in which a cluster reaching over this one begins, or -1 when
        // none does, so nothing to the left may spill onto this glyph.
        EXPECT_EQ(terminal.StartOf(row, column), -1) << where;
        continue;
      }
      const int end = column + g.Width();
      for (int c = column; c < end; ++c) {
        const int start = terminal.StartOf(row, c);
        EXPECT_TRUE(start == -1 || (start >= column && start < end)) << where;
        for (char32_t u : terminal.At(row, c)) {
          // Blanks are accepted because the terminal may draw a cluster narrower than its columns,
          // or be sent just a part of it.
          EXPECT_TRUE(u == U' ' || points.find(u) != std::u32string::npos) << where;
        }
      }
      if (end < screen::kColumns) {
        const int start = terminal.StartOf(row, end);
        // For a glyph in columns 2 and 3, end is 4; a cluster covering column 4 that began in 2 or
        // 3 was drawn too wide.
        EXPECT_FALSE(start >= column && start < end) << "runs past its columns: " << where;
      }
    }
  }
}

void PutText(screen::VideoModel& model, int column, int row, std::string_view utf8) {
  const std::vector<Glyph> glyphs = SplitGlyphs(utf8);
  std::vector<Glyph> laid;
  for (const Glyph& g : glyphs) {
    laid.push_back(g);
    // Gives the run one entry for each column, so a wide glyph takes two and what follows it stays
    // in line. The run's start counts cells across rows: column 2 of row 3 is 3 * 80 + 2 = 242.
    if (g.IsWide()) laid.push_back(Glyph::Continuation());
  }
  model.WriteGlyphRun(0, row * screen::kColumns + column, laid, 0x1F);
}

// A box over rows 2 to 6 and the whole width.
void PutBox(screen::VideoModel& model) {
  std::string top = "┌", bottom = "└";
  // The 78 lines and the two corners fill the 80 columns exactly.
  for (int i = 0; i < 78; ++i) top += "─", bottom += "─";
  PutText(model, 0, 2, top + "┐");
  PutText(model, 0, 6, bottom + "┘");
  for (int row = 3; row <= 5; ++row) {
    PutText(model, 0, row, "│");
    PutText(model, 79, row, "│");
  }
}

TEST(TerminalDisplayTest, EachClusterIsDrawnInTheColumnsTheModelGivesIt) {
  struct Terminal {
    const char* name;
    // The clusters this terminal draws as one, with the columns each takes; those not listed it
    // draws code point by code point.
    std::map<std::u32string, int> widths;
  } terminals[] = {
      {"parts and each code point's width", {}},
      {"tone, selector and vowel sign joined",
       {{U"\U0001F44D\U0001F3FD", 2}, {U"\u2764\uFE0F", 2}, {U"\u0915\u093F", 1}}},
      {"joined sequences in one cell",
       {{U"\U0001F468\u200D\U0001F469", 2},
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 2},
        {U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 2},
        {U"\U0001F469\u200D\U0001F4BB", 2}}},
  };
  const char* const clusters[] = {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
                                  "\U0001F469\u200D\U0001F4BB", "\U0001F44D\U0001F3FD",
                                  "\u2764\uFE0F", "\u0915\u093F"};
  for (const Terminal& t : terminals) {
    for (const char* cluster : clusters) {
      const std::string what = std::string(t.name) + ", " + cluster;
      // Each pairing gets a new terminal and display, because the rules are measured once, as the
      // terminal opens.
      StandInTerminal terminal(t.widths);
      TerminalDisplay display({"test", terminal.path(), "xterm-256color"});
      display.SetCursorShape(screen::HiddenCursor);
      PutBox(display);
      const int width = DisplayWidth(cluster);
      // Mid-row, in the box's last two columns, and at the end of a row
      // without a border.
      PutText(display, 2, 3, std::string("Skin: ") + cluster + " ok end");
      // Ends in column 78, right against the border in 79, so a cluster drawn one column too wide
      // would damage the border.
      PutText(display, 79 - width, 4, cluster);
      // A cluster of more than two columns also starts in column 78, which puts its first part at
      // the very end of the row.
      PutText(display, 80 - std::min(width, 2), 8, cluster);
      display.Render();
      ExpectEachGlyphInItsColumns(terminal, display, what);
      // A shorter phrase in its place leaves nothing of the longer one.
      PutText(display, 2, 3, "ok" + std::string(75, ' '));
      PutText(display, 1, 4, std::string(78, ' '));
      display.Render();
      ExpectEachGlyphInItsColumns(terminal, display, what + ", then a shorter phrase");
      display.Close();
    }
  }
}

TEST(TerminalDisplayTest, ALocaleOtherThanUtf8GetsItsOwnSetAndLineDrawing) {
  // The C locale's set is ASCII: the frame in the terminal's line-drawing
  // set, what ASCII lacks as '?', and not one byte of UTF-8.
  const test_support::ChildRun child =
      test_support::RunInChildWithReport(false, [](std::string& report) {
        // Set in the child and before the terminal is opened, so the other tests keep their
        // locale.
        setenv("LC_ALL", "C", 1);
        PseudoTerminal pty;
        TerminalDisplay display({"test", pty.path(), "xterm-256color"});
        display.SetCursorShape(screen::HiddenCursor);
        PutBox(display);
        PutText(display, 2, 3, "Za\u017C\u00F3\u0142\u0107 \u65E5 ok");
        display.Render();
        report = pty.TakeOutput();
        display.Close();
        return 0;
      });
  ASSERT_EQ(child.code, 0);
  const std::string& out = child.report;
  // In UTF-8 every byte of a character beyond ASCII is 0x80 or above, so one such byte would show
  // that the locale was not followed.
  for (unsigned char byte : out) EXPECT_LT(byte, 0x80) << "a byte of UTF-8 in " << out;
  EXPECT_NE(out.find("\x1b(0"), std::string::npos) << "the line-drawing set: " << out;
  EXPECT_NE(out.find("lq"), std::string::npos) << "its corner and line: " << out;
  // Four letters ASCII lacks, and the ideograph's two columns.
  EXPECT_NE(out.find("Za???? ?  ok"), std::string::npos) << out;
  EXPECT_NE(out.find("ok"), std::string::npos) << out;
}

TEST(TerminalDisplayTest, AnswersThatComeAfterTheMeasurementTypeNothing) {
  // A terminal that answers only after the bound: its answers to the
  // measurement arrive among the keys and are dropped.
  PseudoTerminal pty;
  TerminalDisplay display({"test", pty.path(), "xterm-256color"});
  display.Render();
  // Five cursor position reports, all for row 2, then a real key. A report taken for input would
  // give WaitKey another key before x. With row 1 the form would be ambiguous: ESC [1;2R is what
  // xterm sends for Shift+F3.
  pty.Feed("\x1b[2;9R\x1b[2;5R\x1b[2;5R\x1b[2;2R\x1b[2;3Rx");
  EXPECT_EQ(display.WaitKey(), screen::CharKey('x'));
  display.Close();
}

}  // namespace
}  // namespace pelko::terminal
