// pelko-import of a collection of 100,000 fortune entries into an empty
// tag-phrase file should take well under a second: the whole import (the
// source read, every entry joined, fitted and checked for a duplicate, the
// file written and flushed), in either mode, with ASCII entries and with
// entries of accented and non-Latin letters; and the whole program against
// strfile on the same source.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "config/config_record.h"
#include "import/import_main.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr int kEntries = 100000;

// Arg 0: PC mode, ASCII entries; 1: Unicode mode, ASCII; 2: Unicode mode,
// entries with letters beyond ASCII.
struct Scene {
  pelko::test_support::TempDir dir;
  std::string config;
  std::string source;
  std::string target;
};

Scene& SceneFor(int kind) {
  static Scene scenes[3];
  Scene& scene = scenes[kind];
  if (!scene.config.empty()) return scene;
  scene.target = scene.dir.Path("TAGS.TXT");
  pelko::config::ConfigRecord record = pelko::test_support::SampleRecord(scene.target);
  record.UnicodeOn = kind == 0 ? 0 : 1;
  scene.config = scene.dir.Write("PELKO.PKO", pelko::test_support::RecordText(record));
  const std::string word = kind == 2 ? "Zażółć gęślą Σοφία " : "Fortune favours ";
  std::string bytes;
  for (int i = 0; i < kEntries; ++i) {
    bytes += word + "the bold, number " + std::to_string(i) + ",\n";
    bytes += "\tand  the  second line of it.\n\t\t-- Someone\n%\n";
  }
  scene.source = scene.dir.Write("fortunes", bytes);
  return scene;
}

void BM_ImportIntoAnEmptyFile(benchmark::State& state) {
  Scene& scene = SceneFor(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(scene.target);
    state.ResumeTiming();
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int status = pelko::importer::ImportMain({scene.config, scene.source}, in, out, err);
    if (status != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(status);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ImportIntoAnEmptyFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Spawns argv with its output on /dev/null and waits; its exit status.
int Spawn(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The whole pelko-import process on the 100,000 entries of arg's scene into
// an empty file, alternated with `strfile -s` making the index of the same
// source (what a fortune collection's own tool does with it), medians and
// their ratio.
void BM_ImportAgainstStrfile(benchmark::State& state) {
  const char* const strfile = "/usr/bin/strfile";
  if (access(strfile, X_OK) != 0) {
    state.SkipWithError("no strfile (Debian's fortune-mod)");
    return;
  }
  Scene& scene = SceneFor(static_cast<int>(state.range(0)));
  const std::string import = std::string(PELKO_BINARY_DIR) + "/pelko-import";
  const std::string index = scene.dir.Path("fortunes.dat");
  using Clock = std::chrono::steady_clock;
  std::vector<double> import_ms;
  std::vector<double> strfile_ms;
  for (auto _ : state) {
    std::filesystem::remove(scene.target);
    const Clock::time_point start = Clock::now();
    if (Spawn({import, scene.config, scene.source}) != 0)
      state.SkipWithError("pelko-import failed");
    const Clock::time_point middle = Clock::now();
    if (Spawn({strfile, "-s", scene.source, index}) != 0) state.SkipWithError("strfile failed");
    const Clock::time_point end = Clock::now();
    const std::chrono::duration<double> imported = middle - start;
    state.SetIterationTime(imported.count());
    import_ms.push_back(imported.count() * 1e3);
    strfile_ms.push_back(std::chrono::duration<double>(end - middle).count() * 1e3);
  }
  state.counters["import_ms"] = Median(import_ms);
  state.counters["strfile_ms"] = Median(strfile_ms);
  state.counters["ratio"] = Median(strfile_ms) > 0 ? Median(import_ms) / Median(strfile_ms) : 0;
}
BENCHMARK(BM_ImportAgainstStrfile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
