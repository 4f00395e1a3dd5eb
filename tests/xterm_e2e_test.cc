// pelko in a real terminal of another family than tmux: xterm on a virtual
// X server (Xvfb). xterm prints its screen, cell by cell, to a file when it
// is sent a print-screen request (CSI i) on its terminal; the test reads the
// frame's columns from there. Skips without Xvfb and xterm.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wchar.h>

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/examples.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kPelko = std::string(PELKO_BINARY_DIR) + "/pelko";

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A child running argv with the environment given added; ended (SIGTERM,
// then waited for) when it goes out of scope.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
    pid_ = fork();
    if (pid_ == 0) {
      for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

 private:
  pid_t pid_ = -1;
};

std::u32string CodePoints(const std::string& utf8) {
  std::mbstate_t state{};
  std::u32string out;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    wchar_t w = 0;
    const std::size_t n = std::mbrtowc(&w, p, static_cast<std::size_t>(end - p), &state);
    if (n == 0 || n > static_cast<std::size_t>(end - p)) break;
    out += static_cast<char32_t>(w);
    p += n;
  }
  return out;
}

// Whether u starts a cell of a printed row: xterm prints each cell's
// characters, a wide one's second cell as U+FFFF; the rest are on the cell
// before.
bool StartsACell(char32_t u) {
  return u == 0xFFFF || wcwidth(static_cast<wchar_t>(u)) > 0;
}

// The columns (from 1) of the frame characters of one printed row.
std::vector<int> FrameCells(const std::string& row) {
  const std::u32string frame = U"\u2502\u250C\u2510\u2514\u2518\u252C\u2534\u251C\u2524";
  std::vector<int> found;
  int cells = 0;
  for (char32_t u : CodePoints(row)) {
    if (!StartsACell(u)) continue;
    ++cells;
    if (frame.find(u) != std::u32string::npos) found.push_back(cells);
  }
  return found;
}

// The cells of a printed row up to its last that is not blank.
int Cells(const std::string& row) {
  int cells = 0;
  for (char32_t u : CodePoints(row)) cells += StartsACell(u) ? 1 : 0;
  return cells;
}

std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    rows.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

TEST(PelkoXtermTest, TheFramesRightEdgeStaysInItsColumn) {
  if (!OnPath("Xvfb") || !OnPath("xterm")) GTEST_SKIP() << "no X server: Xvfb or xterm missing";
  if (!fs::exists(kPelko)) GTEST_SKIP() << kPelko << " is not built";
  std::setlocale(LC_CTYPE, "C.UTF-8");
  test_support::TempDir dir;
  test_support::CopyExamples(dir, {"PELKO.PKO", "REPLY.TXT"});
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  dir.Write("PELKO.SIG",
            "Mira " + family +
                " family\n"
                "\u4DC0 \u0915\u093F \U0001F44D\U0001F3FD\n"
                "\u2764\uFE0F \U0001F1EB\U0001F1EE e\u0301 \U0001F469\u200D\U0001F4BB\n");
  dir.Write("PELKO.TAG", "Fam " + family + " x \U0001F44D\U0001F3FD \u0915\u093F \u2764\uFE0F\n");

  // A display number of its own, so that parallel runs do not meet.
  const std::string display = ":" + std::to_string(100 + getpid() % 800);
  Child x({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  const std::string tty_file = dir.Path("tty");
  const std::string dump = dir.Path("screen");
  const std::string command = "tty > " + test_support::ShellQuoted(tty_file) + "; cd " +
                              test_support::ShellQuoted(dir.path().string()) + " && exec " +
                              test_support::ShellQuoted(kPelko) + " REPLY.TXT PELKO.PKO";
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
  while (!fs::exists(socket) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start on " << display;
  Child xterm({"xterm", "-display", display, "-geometry", "80x25", "-xrm",
               "XTerm*printerCommand: cat > " + dump, "-xrm", "XTerm*printAttributes: 0", "-xrm",
               "XTerm*printerAutoClose: true", "-e", "sh", "-c", command},
              {"XDG_STATE_HOME=" + dir.Path("state"), "LC_ALL=C.UTF-8"});
  // The shell makes the file before tty writes its line into it: wait for
  // the whole line.
  std::string tty;
  while (Clock::now() < deadline) {
    if (fs::exists(tty_file)) tty = dir.Read("tty");
    if (!tty.empty() && tty.back() == '\n') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(!tty.empty() && tty.back() == '\n') << "xterm did not start on " << display;
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();

  // Print the screen until the editor's is there.
  std::string screen;
  while (Clock::now() < deadline && screen.find("F10-Done") == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int fd = open(tty.c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << tty;
    ASSERT_EQ(write(fd, "\x1b[i", 3), 3);
    close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (fs::exists(dump)) screen = dir.Read("screen");
  }
  ASSERT_NE(screen.find("F10-Done"), std::string::npos) << screen;
  const std::vector<std::string> rows = Rows(screen);
  ASSERT_GE(rows.size(), 23u) << screen;
  // The block's frame, rows 3 to 7, in the same columns on every row; every
  // row of the screen's frame ends in its last column.
  const std::vector<int> block = FrameCells(rows[3]);
  ASSERT_GE(block.size(), 4u) << rows[3];
  for (int row = 3; row <= 7; ++row) {
    EXPECT_EQ(FrameCells(rows[static_cast<std::size_t>(row)]), block)
        << "row " << row << ": " << rows[static_cast<std::size_t>(row)];
  }
  for (int row = 0; row < 23; ++row) {
    EXPECT_EQ(Cells(rows[static_cast<std::size_t>(row)]), 80)
        << "row " << row << ": " << rows[static_cast<std::size_t>(row)];
  }
  // The clusters are on the screen, the family as its parts.
  EXPECT_NE(screen.find("\U0001F468"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u0915\u093F"), std::string::npos) << screen;
}

}  // namespace
}  // namespace pelko
