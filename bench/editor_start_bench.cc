// The editor's start, whole process: `pelko REPLY CONFIG` on a
// pseudo-terminal (its controlling terminal, TERM=xterm-256color) with a
// tag-phrase file of 8192 phrases of 255 bytes, from the spawn to the last
// byte of its first screen, then out through Shift-F10 and Y; against
// minimal_screen, a bare ncursesw program that draws a full screen and ends
// at the first key, run the same way. The two alternate in every iteration;
// the counters are the medians in ms and their ratio. The terminal answers
// the cursor-position reports pelko asks for as it measures the terminal,
// as xterm would; a second run has a terminal that does not answer, which
// pelko waits for no longer than its bound.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "support/pty.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using pelko::test_support::TempDir;

constexpr int kPhrases = 8192;

std::string LongPhrases() {
  std::string text;
  for (int i = 0; i < kPhrases; ++i) {
    std::string phrase = "Phrase " + std::to_string(i) + " ";
    while (phrase.size() < 255) phrase += "words of a long saying ";
    phrase.resize(255);
    text += phrase + "\n";
  }
  return text;
}

struct Scene {
  TempDir dir;
  std::string reply = dir.Path("REPLY.TXT");
  std::string config = dir.Path("PELKO.PKO");

  Scene() {
    dir.Write("PELKO.TAG", LongPhrases());
    dir.Write("REPLY.TXT", "> a quoted line\nMy answer.\n");
    dir.Write("PELKO.SIG", "A. N. Other\nanother@example.org\n");
    pelko::config::ConfigRecord record;
    record.BorderOn = pelko::config::kFlagOn;
    record.BorderWidth = 76;
    // Eight lines hold a phrase of 255 bytes beside the sig.
    record.BorderHeight = 8;
    record.CutLineOn = pelko::config::kFlagOn;
    record.SigFile.Assign(dir.Path("PELKO.SIG"));
    record.PhraseFile.Assign(dir.Path("PELKO.TAG"));
    record.UnicodeOn = pelko::config::kFlagOn;
    const std::string set = "|||--++++++*";
    std::copy(set.begin(), set.end(), record.BorderChars.begin());
    const pelko::config::RecordBytes bytes = pelko::config::EncodeRecord(record);
    dir.Write("PELKO.PKO", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
};

using Clock = std::chrono::steady_clock;

// Spawns argv in a session of its own on the terminal and returns the time
// from the spawn to the last byte of its first screen: the output goes quiet
// for kQuiet once it has begun. Then types the key until the program ends
// (the first may come before the terminal is set up and be flushed), and
// drops whatever it left unread, so that no key of this run reaches the next.
// With answer, each cursor-position report asked for is answered as xterm
// answers the clusters pelko writes on the second row to measure the terminal.
double FirstScreenMs(const std::vector<std::string>& args, pelko::test_support::PseudoTerminal& pty,
                     const char* key, bool answer) {
  static constexpr int kXtermColumns[] = {9, 5, 5, 2, 3};
  constexpr auto kQuiet = std::chrono::milliseconds(100);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened after setsid, the slave becomes the child's controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 0, pty.path().c_str(), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const Clock::time_point start = Clock::now();
  int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw std::runtime_error("posix_spawn failed: " + args[0]);
  Clock::time_point last_byte = start;
  bool begun = false;
  char buffer[8192];
  std::string asked;  // the output's tail, where a request may be cut
  std::size_t answered = 0;
  while (!begun || Clock::now() - last_byte < kQuiet) {
    pollfd p{pty.master(), POLLIN, 0};
    ssize_t n = 0;
    if (poll(&p, 1, 10) > 0 && (n = read(pty.master(), buffer, sizeof buffer)) > 0) {
      last_byte = Clock::now();
      begun = true;
      asked.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t at = asked.find("\x1b[6n"); answer && at != std::string::npos;
           at = asked.find("\x1b[6n")) {
        const int column = kXtermColumns[answered++ % std::size(kXtermColumns)];
        pty.Feed("\x1b[2;" + std::to_string(column) + "R");
        asked.erase(0, at + 4);
      }
      if (asked.size() > 4) asked.erase(0, asked.size() - 4);
    }
    if (Clock::now() - start > std::chrono::seconds(10)) throw std::runtime_error("no screen");
  }
  int status = 0;
  Clock::time_point fed = Clock::now() - std::chrono::seconds(1);
  while (waitpid(child, &status, WNOHANG) == 0) {
    // Again only when the program has had time to read the last one: keys
    // left unread would start the next run.
    if (Clock::now() - fed > std::chrono::milliseconds(200)) {
      pty.Feed(key);
      fed = Clock::now();
    }
    pollfd p{pty.master(), POLLIN, 0};
    if (poll(&p, 1, 5) > 0) (void)!read(pty.master(), buffer, sizeof buffer);
  }
  tcflush(pty.slave(), TCIFLUSH);
  tcflush(pty.master(), TCIOFLUSH);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
  return std::chrono::duration<double, std::milli>(last_byte - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void EditorStartAgainstMinimalCurses(benchmark::State& state, bool answer) {
  Scene scene;
  setenv("TERM", "xterm-256color", 1);
  setenv("XDG_STATE_HOME", scene.dir.Path("state").c_str(), 1);
  pelko::test_support::PseudoTerminal pty(80, 25, false);
  const std::string pelko = std::string(PELKO_BINARY_DIR) + "/pelko";
  const std::string minimal = std::string(PELKO_BINARY_DIR) + "/bench/minimal_screen";
  std::vector<double> pelko_ms;
  std::vector<double> minimal_ms;
  for (auto _ : state) {
    const double editor =
        FirstScreenMs({pelko, scene.reply, scene.config}, pty, "\x1b[21;2~y", answer);
    minimal_ms.push_back(FirstScreenMs({minimal}, pty, "q", answer));
    state.SetIterationTime(editor / 1e3);
    pelko_ms.push_back(editor);
  }
  state.counters["pelko_ms"] = Median(pelko_ms);
  state.counters["minimal_ms"] = Median(minimal_ms);
  state.counters["ratio"] = Median(minimal_ms) > 0 ? Median(pelko_ms) / Median(minimal_ms) : 0;
}
void BM_EditorStartAgainstMinimalCurses(benchmark::State& state) {
  EditorStartAgainstMinimalCurses(state, true);
}
BENCHMARK(BM_EditorStartAgainstMinimalCurses)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

void BM_EditorStartOnATerminalThatDoesNotAnswer(benchmark::State& state) {
  EditorStartAgainstMinimalCurses(state, false);
}
BENCHMARK(BM_EditorStartOnATerminalThatDoesNotAnswer)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
