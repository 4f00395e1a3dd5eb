// The reply view is loaded once per run from a reply file of any size: the
// file is read through the reader's 4096-byte blocks, the head forwards and
// the tail backwards from the end, and the memory in use does not grow with
// the file.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/quoted_lines.h"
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
    pelko::editor::LoadReplyView(pelko::platform::FilePath(path), view);
    benchmark::DoNotOptimize(view);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReplyBytes));
  // Growth of the peak resident set while loading: stays near zero.
  state.counters["peak_growth_kB"] =
      benchmark::Counter(static_cast<double>(PeakResidentKilobytes() - peak_before));
}
BENCHMARK(BM_LoadReplyView100MB)->Unit(benchmark::kMillisecond);

// A reply of 6 GB made with truncate: a few lines, then a hole to the end.
// The holes are passed over and the tail is read from the end backwards, so
// the load costs what a short reply's does, in either mode; so does Alt-A's
// read of the reply's quoted lines.
class SparseReply {
 public:
  SparseReply() {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "> a quoted line of the message answered\r\n";
    path_ = dir_.Write("sparse.txt", text);
    ok_ = truncate(path_.c_str(), off_t{6} << 30) == 0;
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  pelko::test_support::TempDir dir_;
  std::string path_;
  bool ok_ = false;
};

void BM_LoadReplyViewSparse6GB(benchmark::State& state) {
  const auto mode = static_cast<pelko::config::TextMode>(state.range(0));
  SparseReply reply;
  if (!reply.ok()) {
    state.SkipWithError("truncate failed");
    return;
  }
  for (auto _ : state) {
    pelko::editor::ReplyView view;
    pelko::editor::LoadReplyView(pelko::platform::FilePath(reply.path()), view, mode);
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(BM_LoadReplyViewSparse6GB)
    ->ArgName("unicode")
    ->Arg(static_cast<int>(pelko::config::TextMode::kPc))
    ->Arg(static_cast<int>(pelko::config::TextMode::kUnicode))
    ->Unit(benchmark::kMillisecond);

void BM_ReadQuotedLinesSparse6GB(benchmark::State& state) {
  const auto mode = static_cast<pelko::config::TextMode>(state.range(0));
  SparseReply reply;
  if (!reply.ok()) {
    state.SkipWithError("truncate failed");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        pelko::editor::ReadQuotedLines(pelko::platform::FilePath(reply.path()), mode));
  }
}
BENCHMARK(BM_ReadQuotedLinesSparse6GB)
    ->ArgName("unicode")
    ->Arg(static_cast<int>(pelko::config::TextMode::kPc))
    ->Arg(static_cast<int>(pelko::config::TextMode::kUnicode))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
