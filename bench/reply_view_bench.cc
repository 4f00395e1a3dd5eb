// The reply view is loaded once per run from a reply file of any size: the
// whole file is read once, through the reader's one 4096-byte block, and the
// memory in use does not grow with the file.
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/reply_view.h"
#include "support/temp_dir.h"

namespace {

constexpr std::size_t kReplyBytes = 100u << 20;

// A reply of about 100 MB of 72-character lines.
std::string WriteLargeReply(const pelko::test_support::TempDir& dir) {
  std::string path = dir.Path("large.txt");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::string line(72, 'q');
  line += "\r\n";
  for (std::size_t written = 0; written < kReplyBytes; written += line.size()) {
    std::fwrite(line.data(), 1, line.size(), out);
  }
  std::fclose(out);
  return path;
}

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_LoadReplyView100MB(benchmark::State& state) {
  pelko::test_support::TempDir dir;
  std::string path = WriteLargeReply(dir);
  long peak_before = PeakResidentKilobytes();
  for (auto _ : state) {
    pelko::editor::ReplyView view;
    pelko::editor::LoadReplyView(path, view);
    benchmark::DoNotOptimize(view);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReplyBytes));
  // Growth of the peak resident set while loading: stays near zero.
  state.counters["peak_growth_kB"] =
      benchmark::Counter(static_cast<double>(PeakResidentKilobytes() - peak_before));
}
BENCHMARK(BM_LoadReplyView100MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
