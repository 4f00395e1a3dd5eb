// Unicode mode reads the tag-phrase file by lines of any line end and keeps
// each phrase as its bytes; that should cost about what PC mode's parse of
// the same file costs, both here side by side on 8192 phrases of 255
// characters in memory. Then the decoding of one phrase when it is placed.
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/text_lines.h"
#include "phrases/phrase_list.h"
#include "phrases/unicode_phrase_lines.h"

namespace {

std::string PhraseFile(std::string_view line_end) {
  std::string bytes;
  for (int i = 0; i < pelko::phrases::MaxPhrases; ++i) {
    std::string phrase = "phrase " + std::to_string(i) + " ";
    while (phrase.size() < 255) phrase += "word ";
    phrase.resize(255);
    bytes += phrase;
    bytes += line_end;
  }
  return bytes;
}

void BM_PcModeParsePhraseList(benchmark::State& state) {
  const std::string bytes = PhraseFile("\r\n");
  pelko::phrases::TagPhraseList list;
  for (auto _ : state) {
    pelko::phrases::ParsePhraseList(list, bytes);
    benchmark::DoNotOptimize(list.phrases.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PcModeParsePhraseList)->Unit(benchmark::kMicrosecond);

// The lines split and told apart, each phrase's bytes kept in a table.
void BM_UnicodeModePhraseLines(benchmark::State& state) {
  const std::string bytes = PhraseFile(state.range(0) == 0 ? "\n" : "\r\n");
  std::vector<std::string_view> phrases;
  phrases.reserve(pelko::phrases::MaxPhrases);
  for (auto _ : state) {
    phrases.clear();
    pelko::TextLineSplitter lines(bytes);
    while (const std::optional<pelko::TextLine> line = lines.Next()) {
      const pelko::phrases::UnicodePhraseLine kind =
          pelko::phrases::ClassifyUnicodePhraseLine(line->text);
      if (kind.kind == pelko::phrases::PhraseLineKind::kPhrase) phrases.push_back(kind.phrase);
    }
    benchmark::DoNotOptimize(phrases.data());
  }
  if (phrases.size() != pelko::phrases::MaxPhrases) state.SkipWithError("not all phrases read");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_UnicodeModePhraseLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DecodePhrase(benchmark::State& state) {
  std::string phrase;
  const std::string_view word = state.range(0) == 0 ? "word " : "Łódź 日本 ";
  while (phrase.size() < 400) phrase += word;
  const pelko::TextLineOptions options{.tabs = pelko::TabStops::kOneBlank, .max_glyphs = 255};
  for (auto _ : state) benchmark::DoNotOptimize(pelko::DecodeTextLine(phrase, options));
}
BENCHMARK(BM_DecodePhrase)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
