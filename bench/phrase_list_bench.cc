// The tag-phrase file is read once at start-up: loading a full list of 8192
// phrases of 255 characters (about 2 MB) should cost within 3 times one read
// of the same file into memory, in either mode. They run here side by side
// on one file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <benchmark/benchmark.h>

#include "phrases/phrase_list.h"
#include "platform/files.h"
#include "support/phrase_file.h"
#include "support/temp_dir.h"

namespace {

// One file for the whole run, removed at exit.
const std::string& PhraseFile() {
  static pelko::test_support::TempDir dir;
  static const std::string path = dir.Write(
      "TAGS.TXT", pelko::test_support::NumberedPhraseFile(pelko::phrases::MaxPhrases, 255));
  return path;
}

void BM_ReadFileInOneRead(benchmark::State& state) {
  const std::string& path = PhraseFile();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * 8192 * 257);
}
BENCHMARK(BM_ReadFileInOneRead)->Unit(benchmark::kMicrosecond);

// Arg 0: PC mode; 1: Unicode mode, on the same (ASCII) file.
pelko::config::TextMode ModeOf(const benchmark::State& state) {
  return state.range(0) == 0 ? pelko::config::TextMode::kPc : pelko::config::TextMode::kUnicode;
}

void BM_LoadPhraseList(benchmark::State& state) {
  const std::string& path = PhraseFile();
  pelko::phrases::TagPhraseList list;
  for (auto _ : state) {
    if (!pelko::phrases::LoadPhraseList(list, path, ModeOf(state)).ok()) {
      state.SkipWithError("the phrase file cannot be read");
    }
    benchmark::DoNotOptimize(list.phrases.data());
  }
  if (list.PhraseCount() != pelko::phrases::MaxPhrases)
    state.SkipWithError("not all phrases loaded");
  state.SetBytesProcessed(state.iterations() * 8192 * 257);
}
BENCHMARK(BM_LoadPhraseList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The load without the file read, to tell the two costs apart.
void BM_ParsePhraseList(benchmark::State& state) {
  std::string bytes;
  if (!pelko::platform::ReadFile(PhraseFile(), bytes).ok()) {
    state.SkipWithError("the phrase file cannot be read");
    return;
  }
  pelko::phrases::TagPhraseList list;
  for (auto _ : state) {
    pelko::phrases::ParsePhraseList(list, bytes, ModeOf(state));
    benchmark::DoNotOptimize(list.phrases.data());
  }
  state.SetBytesProcessed(state.iterations() * 8192 * 257);
}
BENCHMARK(BM_ParsePhraseList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The platform's whole-file read alone.
void BM_PlatformReadFile(benchmark::State& state) {
  std::string bytes;
  for (auto _ : state) {
    if (!pelko::platform::ReadFile(PhraseFile(), bytes).ok()) {
      state.SkipWithError("the phrase file cannot be read");
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * 8192 * 257);
}
BENCHMARK(BM_PlatformReadFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
