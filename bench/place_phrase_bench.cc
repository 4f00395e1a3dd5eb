// PlacePhrase runs after every command that changes the composition; a
// 255-character phrase into a full bordered block must take far less than a
// screen refresh (a few microseconds), and so must a long word broken by the
// Unicode line-breaking rules.
#include <string>

#include <benchmark/benchmark.h>

#include "config/config_record.h"
#include "sig/placement.h"
#include "sig/sig_block.h"

namespace {

using pelko::config::ConfigRecord;
using pelko::sig::SigBlock;

ConfigRecord BenchRecord() {
  ConfigRecord record;
  const std::string roles = "[|]-_ATBCUD*";
  for (std::size_t k = 0; k < roles.size(); ++k) {
    record.BorderChars[k] = static_cast<uint8_t>(roles[k]);
  }
  record.BorderWidth = 80;
  record.BorderOn = pelko::config::kFlagOn;
  record.BorderHeight = 8;
  return record;
}

// Eight inner lines of an 80-column block, the divider at 20.
SigBlock FullBlock(const ConfigRecord& record) {
  SigBlock block;
  block.LineWidth = record.BorderWidth;
  for (int i = 1; i <= pelko::sig::kSigSlots; ++i) block.Line(i).Blank();
  for (int i = 1; i <= 8; ++i) {
    block.Line(i) = pelko::sig::SigLine::FromCp437("sig line " + std::to_string(i) + " text");
  }
  for (int i = 1; i <= pelko::sig::kMaxBlockLines; ++i) block.Line(i).SetLength(80);
  block.LineCount = 8;
  block.MinLineCount = 8;
  block.DividerColumn = 17;
  bool shown = false;
  pelko::sig::RebuildSigBlock(block, record, 0, shown);
  return block;
}

void BM_PlacePhrase255(benchmark::State& state) {
  const ConfigRecord record = BenchRecord();
  SigBlock block = FullBlock(record);
  pelko::sig::Layout layout;
  layout.PhraseRight = 80;
  layout.Alignment = static_cast<uint8_t>(state.range(0));
  layout.FormatActive = true;
  std::string phrase;
  while (phrase.size() < 255) phrase += "tag ~1phrase ^^words of several lengths ";
  phrase.resize(255);
  bool AutoMode = false;
  const pelko::sig::PlacementArgs args{
      .block = block, .record = record, .layout = layout, .AutoMode = AutoMode};
  for (auto _ : state) {
    pelko::sig::PlacePhraseText(args, phrase);
    benchmark::DoNotOptimize(block.lines.data());
  }
}
BENCHMARK(BM_PlacePhrase255)->Arg(0)->Arg(1)->Arg(2);

// Unicode mode: a phrase of 128 ideographs, kana and full stops without a
// blank, four times wider than a row, broken where the line-breaking rules
// allow (ICU's library is loaded by the first placement, before the timing);
// beside it the 255 characters above in Unicode mode, whose words all fit.
void BM_PlaceLongCjkPhrase(benchmark::State& state) {
  ConfigRecord record = BenchRecord();
  record.UnicodeOn = pelko::config::kFlagOn;
  SigBlock block = FullBlock(record);
  pelko::sig::Layout layout;
  layout.PhraseRight = 80;
  layout.FormatActive = true;
  std::string phrase;
  if (state.range(0) == 0) {
    for (int i = 0; i < 8; ++i) phrase += "吾輩は猫である。名前はまだ無い。";
  } else {
    while (phrase.size() < 255) phrase += "tag ~1phrase ^^words of several lengths ";
    phrase.resize(255);
  }
  bool AutoMode = false;
  const pelko::sig::PlacementArgs args{
      .block = block, .record = record, .layout = layout, .AutoMode = AutoMode};
  pelko::sig::PlacePhraseText(args, phrase);
  for (auto _ : state) {
    pelko::sig::PlacePhraseText(args, phrase);
    benchmark::DoNotOptimize(block.lines.data());
  }
}
BENCHMARK(BM_PlaceLongCjkPhrase)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
