// pelko-import of a collection of 100,000 fortune entries into an empty
// tag-phrase file should take well under a second: the whole import (the
// source read, every entry joined, fitted and checked for a duplicate, the
// file written and flushed), in either mode, with ASCII entries and with
// entries of accented and non-Latin letters.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "config/config_record.h"
#include "import/import_main.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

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

}  // namespace

BENCHMARK_MAIN();
