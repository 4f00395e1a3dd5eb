// The whole process: `pelko REPLY CONFIG A` inside a pseudo-terminal on a
// configuration whose tag-phrase file holds 8192 phrases, in PC mode and in
// Unicode mode on the same ASCII text side by side, against what a user
// might script instead, `shuf -n 1 TAGS >> REPLY` (run directly, and through
// sh as a mail reader's editor line would run it). Wall time per run; the
// counter "peak_rss_kB" is pelko's peak resident size, measured by GNU time
// when it is installed (else the larger figure of wait4, which includes the
// pages the child had from this process before its exec). Each run reads and
// writes its memory of recent picks, kept in the scene's directory. Last,
// `pelko - CONFIG A` as a reader's signature command runs it, without a
// terminal, alternated with `sh -c 'shuf -n 1 TAGS'` (on a quiet and on a
// busy disk), with a static one-line picker in C on a memory file system,
// and with itself when no phrase fits.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "support/phrase_file.h"
#include "support/pty.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using pelko::test_support::TempDir;

constexpr int kPhrases = 8192;

struct Scene {
  TempDir dir;
  std::string reply = dir.Path("REPLY.TXT");
  std::string config = dir.Path("PELKO.PKO");
  std::string tags = dir.Path("PELKO.TAG");
  std::string reply_text;

  explicit Scene(pelko::config::TextMode mode = pelko::config::TextMode::kPc,
                 uint8_t border_width = 76) {
    dir.Write("PELKO.TAG", pelko::test_support::NumberedPhraseFile(kPhrases));
    for (int i = 0; i < 40; ++i) reply_text += "> a quoted line of the message answered\r\n";
    reply_text += "My answer.\r\n";
    ResetReply();
    pelko::config::ConfigRecord record;
    record.CutLineOn = pelko::config::kFlagOn;
    record.BorderOn = pelko::config::kFlagOn;
    record.BorderWidth = border_width;
    record.BorderHeight = 4;
    record.PhraseFile.Assign(tags);
    record.UnicodeOn = mode == pelko::config::TextMode::kUnicode ? pelko::config::kFlagOn : 0;
    const std::string set = "|||--++++++*";
    std::copy(set.begin(), set.end(), record.BorderChars.begin());
    const pelko::config::RecordBytes bytes = pelko::config::EncodeRecord(record);
    dir.Write("PELKO.PKO", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void ResetReply() const { dir.Write("REPLY.TXT", reply_text); }
  // pelko keeps its recent picks here, not in the user's home.
  void UseOwnStateDirectory() const { setenv("XDG_STATE_HOME", dir.Path("state").c_str(), 1); }
  // The reply made 6 GB long with truncate: a hole after the text, no disk used.
  void ResetSparseReply() const {
    ResetReply();
    if (truncate(reply.c_str(), kSparseReplyBytes) != 0) throw std::runtime_error("truncate");
  }
  static constexpr off_t kSparseReplyBytes = off_t{6} << 30;
};

// Spawns argv with standard input, output and error on the given files and
// waits; returns the child's peak resident size in KiB.
long SpawnAndWait(const std::vector<std::string>& args, const std::string& in,
                  const std::string& out, int out_flags, bool new_session,
                  bool any_status = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDWR, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), out_flags, 0644);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (new_session) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw std::runtime_error("posix_spawn failed: " + args[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !any_status)) {
    throw std::runtime_error(args[0] + " failed");
  }
  return usage.ru_maxrss;
}

void SignedRun(benchmark::State& state, pelko::config::TextMode mode) {
  Scene scene(mode);
  pelko::test_support::PseudoTerminal terminal;
  setenv("TERM", "xterm-256color", 1);
  scene.UseOwnStateDirectory();
  const std::string pelko = std::string(PELKO_BINARY_DIR) + "/pelko";
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene.ResetReply();
    state.ResumeTiming();
    peak = std::max(peak, SpawnAndWait({pelko, scene.reply, scene.config, "A"}, terminal.path(),
                                       terminal.path(), O_RDWR, true));
  }
  // The child's own peak would count the pages it had from this process
  // before its exec; GNU time, small itself, measures pelko alone.
  if (access("/usr/bin/time", X_OK) == 0) {
    scene.ResetReply();
    const std::string rss_file = scene.dir.Path("rss");
    SpawnAndWait(
        {"/usr/bin/time", "-o", rss_file, "-f", "%M", pelko, scene.reply, scene.config, "A"},
        terminal.path(), terminal.path(), O_RDWR, true);
    std::ifstream rss(rss_file);
    rss >> peak;
  }
  state.counters["peak_rss_kB"] = benchmark::Counter(static_cast<double>(peak));
  std::ifstream in(scene.reply, std::ios::binary);
  std::string signed_reply((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (signed_reply.size() <= scene.reply_text.size()) state.SkipWithError("nothing was appended");
}
void BM_PelkoSignedRun(benchmark::State& state) {
  SignedRun(state, pelko::config::TextMode::kPc);
}
BENCHMARK(BM_PelkoSignedRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files in Unicode mode: UTF-8 reading, the block in UTF-8 with LF.
void BM_PelkoSignedRunInUnicodeMode(benchmark::State& state) {
  SignedRun(state, pelko::config::TextMode::kUnicode);
}
BENCHMARK(BM_PelkoSignedRunInUnicodeMode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same run on a 6 GB sparse reply: the view's head and tail cost what
// they cost on a short one.
void BM_PelkoSignedRunOnASparse6GBReply(benchmark::State& state) {
  Scene scene;
  pelko::test_support::PseudoTerminal terminal;
  setenv("TERM", "xterm-256color", 1);
  scene.UseOwnStateDirectory();
  const std::string pelko = std::string(PELKO_BINARY_DIR) + "/pelko";
  for (auto _ : state) {
    state.PauseTiming();
    scene.ResetSparseReply();
    state.ResumeTiming();
    SpawnAndWait({pelko, scene.reply, scene.config, "A"}, terminal.path(), terminal.path(), O_RDWR,
                 true);
  }
  struct stat st {};
  stat(scene.reply.c_str(), &st);
  if (st.st_size <= Scene::kSparseReplyBytes) state.SkipWithError("nothing was appended");
}
BENCHMARK(BM_PelkoSignedRunOnASparse6GBReply)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShufAppend(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.ResetReply();
    state.ResumeTiming();
    SpawnAndWait({"/usr/bin/shuf", "-n", "1", scene.tags}, "/dev/null", scene.reply,
                 O_WRONLY | O_APPEND, false);
  }
}
BENCHMARK(BM_ShufAppend)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShufAppendThroughSh(benchmark::State& state) {
  Scene scene;
  const std::string line = "shuf -n 1 '" + scene.tags + "' >> '" + scene.reply + "'";
  for (auto _ : state) {
    state.PauseTiming();
    scene.ResetReply();
    state.ResumeTiming();
    SpawnAndWait({"/bin/sh", "-c", line}, "/dev/null", "/dev/null", O_WRONLY, false);
  }
}
BENCHMARK(BM_ShufAppendThroughSh)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A command line spawned as a signature command is: in a session of its
// own, standard input and error on /dev/null, standard output to a file.
// Any exit status is taken when any_status is set (a run that signs nothing).
void RunSignatureCommand(const std::vector<std::string>& args, const std::string& out,
                         bool any_status = false) {
  SpawnAndWait(args, "/dev/null", out, O_WRONLY | O_CREAT | O_TRUNC, true, any_status);
}

// Runs the two command lines alternately, one pair an iteration, so that
// what else the machine does falls on both alike. The time is the first's;
// the counters are the medians of both, in ms, under the names given, and
// their ratio.
void Alternate(benchmark::State& state, const std::vector<std::string>& first,
               const std::vector<std::string>& second, const std::string& out,
               const std::string& first_name, const std::string& second_name,
               bool first_any_status = false) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> first_ms;
  std::vector<double> second_ms;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    RunSignatureCommand(first, out, first_any_status);
    const Clock::time_point middle = Clock::now();
    RunSignatureCommand(second, out);
    const Clock::time_point end = Clock::now();
    const std::chrono::duration<double> first_run = middle - start;
    state.SetIterationTime(first_run.count());
    first_ms.push_back(first_run.count() * 1e3);
    second_ms.push_back(std::chrono::duration<double>(end - middle).count() * 1e3);
  }
  const double first_median = Median(first_ms);
  const double second_median = Median(second_ms);
  state.counters[first_name] = first_median;
  state.counters[second_name] = second_median;
  state.counters["ratio"] = second_median > 0 ? first_median / second_median : 0;
}

std::string PelkoBinary() {
  return std::string(PELKO_BINARY_DIR) + "/pelko";
}

void CheckBlock(benchmark::State& state, const std::string& out) {
  std::ifstream in(out, std::ios::binary);
  std::string block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!block.starts_with("-- \n")) state.SkipWithError("no block on standard output");
}

// The scene's signature command alternated with a reference command line,
// then run once more to check that it writes a block.
void AgainstReference(benchmark::State& state, const Scene& scene,
                      const std::vector<std::string>& reference, const std::string& name) {
  const std::string out = scene.dir.Path("signature");
  Alternate(state, {PelkoBinary(), "-", scene.config, "A"}, reference, out, "pelko_ms", name);
  RunSignatureCommand({PelkoBinary(), "-", scene.config, "A"}, out);
  CheckBlock(state, out);
}

std::vector<std::string> ShufThroughSh(const Scene& scene) {
  return {"/bin/sh", "-c", "shuf -n 1 '" + scene.tags + "'"};
}

// What a reader's signature command runs: `pelko - CONFIG A` in Unicode mode,
// without a terminal, the block to standard output (a file), against
// `sh -c 'shuf -n 1 TAGS'` with the same input and output.
void BM_SignatureCommandAgainstShuf(benchmark::State& state) {
  Scene scene(pelko::config::TextMode::kUnicode);
  scene.UseOwnStateDirectory();
  AgainstReference(state, scene, ShufThroughSh(scene), "sh_shuf_ms");
}
BENCHMARK(BM_SignatureCommandAgainstShuf)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

// The same when every phrase is a line of 48 ideographs and kana without a
// blank, wider than the block's rows: each run breaks it, and so loads ICU's
// line-breaking rules, which a run of phrases that fit never loads.
void BM_SignatureCommandBreakingALongCjkLine(benchmark::State& state) {
  Scene scene(pelko::config::TextMode::kUnicode);
  std::string phrases;
  for (int n = 0; n < kPhrases; ++n) {
    for (int i = 0; i < 3; ++i) phrases += "吾輩は猫である。名前はまだ無い。";
    phrases += "\n";
  }
  scene.dir.Write("PELKO.TAG", phrases);
  scene.UseOwnStateDirectory();
  AgainstReference(state, scene, ShufThroughSh(scene), "sh_shuf_ms");
}
BENCHMARK(BM_SignatureCommandBreakingALongCjkLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

// The same while another process keeps the disk busy: it writes 256 KiB
// files beside the scene and flushes each, without a pause, for as long as
// the benchmark runs.
void BM_SignatureCommandAgainstShufOnABusyDisk(benchmark::State& state) {
  Scene scene(pelko::config::TextMode::kUnicode);
  scene.UseOwnStateDirectory();
  const std::string writer_line = "while :; do head -c 262144 /dev/zero > '" +
                                  scene.dir.Path("busy") + "' && sync '" + scene.dir.Path("busy") +
                                  "'; done";
  pid_t writer = 0;
  const char* writer_argv[] = {"/bin/sh", "-c", writer_line.c_str(), nullptr};
  if (posix_spawn(&writer, "/bin/sh", nullptr, nullptr, const_cast<char**>(writer_argv), environ) !=
      0) {
    state.SkipWithError("no background writer");
    return;
  }
  AgainstReference(state, scene, ShufThroughSh(scene), "sh_shuf_ms");
  kill(writer, SIGTERM);
  waitpid(writer, nullptr, 0);
}
BENCHMARK(BM_SignatureCommandAgainstShufOnABusyDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

// Against the floor: line_picker, a one-line picker in C linked statically,
// on a memory file system (/dev/shm where there is one), where nothing
// flushed costs anything and only the work of the two programs counts.
void BM_SignatureCommandAgainstLinePicker(benchmark::State& state) {
  const char* old_tmpdir = getenv("TMPDIR");
  const std::string kept = old_tmpdir != nullptr ? old_tmpdir : "";
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  {
    Scene scene(pelko::config::TextMode::kUnicode);
    scene.UseOwnStateDirectory();
    AgainstReference(state, scene,
                     {std::string(PELKO_BINARY_DIR) + "/bench/line_picker", scene.tags},
                     "picker_ms");
  }
  if (old_tmpdir != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}
BENCHMARK(BM_SignatureCommandAgainstLinePicker)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

// When no phrase fits the border, against the run where the current one
// does: 8192 phrases of 250 characters, each too long for the four lines of
// a border 40 columns wide, so that every one is tried. That run fails
// (status 1, nothing written) as it should.
void BM_SignatureCommandNoPhraseFits(benchmark::State& state) {
  Scene fits(pelko::config::TextMode::kUnicode);
  Scene none(pelko::config::TextMode::kUnicode, 40);
  std::string long_phrases;
  for (int i = 0; i < kPhrases; ++i) {
    std::string phrase = "Phrase " + std::to_string(i) + " ";
    while (phrase.size() < 250) phrase += "far too many words for a small frame ";
    phrase.resize(250);
    long_phrases += phrase + "\n";
  }
  none.dir.Write("PELKO.TAG", long_phrases);
  fits.UseOwnStateDirectory();
  Alternate(state, {PelkoBinary(), "-", none.config, "A"}, {PelkoBinary(), "-", fits.config, "A"},
            fits.dir.Path("signature"), "none_fit_ms", "fits_ms", true);
}
BENCHMARK(BM_SignatureCommandNoPhraseFits)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
