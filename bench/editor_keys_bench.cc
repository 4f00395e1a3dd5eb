// Time per key of the headless editor over a mix of list and layout keys
// (Down, Up, PgDn, F8, Shift-F8, Left, Right) on a full list of 100 phrases,
// and per key of a prompt's line editor (typing, moves, Backspace).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "config/config_record.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "editor/run_editor.h"
#include "phrases/phrase_list.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/screen.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace {

using namespace pelko;
namespace key = screen::key;

// Length of the timed script in keys and the divisor for the time per key, so both change
// together. It is no multiple of the seven-key mix: 1428 full rounds and then the first four keys,
// ending on F8.
constexpr int kKeys = 10000;

void BM_EditorMixedKeys(benchmark::State& bench) {
  const std::array<uint16_t, 7> mix = {key::kDown,     key::kUp,   key::kPgDn, key::F(8),
                                       key::ShiftF(8), key::kLeft, key::kRight};
  for (auto _ : bench) {
    bench.PauseTiming();
    // Screen, record, block and list are built anew in each iteration while the clock is stopped,
    // so every run starts from the same position and layout.
    screen::HeadlessDisplay display;
    screen::Screen screen(display);
    config::ConfigRecord record;
    // The place in the string is the index in BorderChars: '[' goes to 0, '(' to 12 and '#' to 23.
    // All 24 characters differ.
    const std::string roles = "[|]-_ATBCUD*(!)=.atbcud#";
    for (std::size_t k = 0; k < roles.size(); ++k) record.BorderChars[k] = roles[k];
    record.BorderWidth = 70;
    record.BorderOn = config::kFlagOn;
    record.TagLine.Assign("A tag-line");
    record.PhraseColor = 0x1E;
    record.SelectColor = 0x70;
    sig::SigBlock block;
    block.LineWidth = 70;
    block.LineCount = 2;
    block.DividerColumn = 15;
    block.MinLineCount = 2;
    for (int i = 1; i <= sig::kSigSlots; ++i) block.Line(i).Resize(70);
    block.Line(1) = sig::SigLine::FromCp437("John Doe");
    block.Line(2) = sig::SigLine::FromCp437("jd@example.org");
    // The assignments above replaced two lines already sized, so their width has to be set to
    // LineWidth again.
    block.Line(1).Resize(70);
    block.Line(2).Resize(70);
    phrases::TagPhraseList phrases;
    for (int n = 1; n <= 100; ++n) {
      phrases::AppendPhrase(phrases, "Tag-phrase number " + std::to_string(n) + " of the bench",
                            pelko::config::TextMode::kPc);
    }
    editor::EditorState state(screen, record, block, phrases);
    state.layout.PhraseRight = 70;
    state.TagLineShown = true;
    state.ListTop = 1;
    sig::RebuildSigBlock(block, record, 0, state.TagLineShown);
    // Drawn before the clock resumes, so the first full draw is not charged to the keys.
    editor::DrawMainScreen(screen, 0, record);
    for (int i = 0; i < kKeys; ++i) display.PushKey(mix[static_cast<std::size_t>(i) % mix.size()]);
    // Ends the run once the mix is used up; it is timed but not counted in kKeys.
    display.PushKey(key::F(10));
    bench.ResumeTiming();
    editor::RunEditor(state);
    benchmark::DoNotOptimize(state.ListTop);
  }
  bench.SetItemsProcessed(bench.iterations() * kKeys);
  // The rate is keys per second and its inverse seconds per key: 30000 keys in 0.015 s give 5e-7,
  // which the console shows as 500n.
  bench.counters["ns_per_key"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * kKeys,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditorMixedKeys)->Unit(benchmark::kMillisecond);

// A three-row prompt field of UTF-8 (the phrase prompt in Unicode mode): 200
// characters typed, a third of them é and 語, 50 Left, 50 typed over, End,
// 50 Backspace, Enter.
void BM_PromptKeys(benchmark::State& bench) {
  const screen::FieldRule rule = screen::FieldRule::Utf8(255);
  int keys = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    screen::HeadlessDisplay display;
    screen::Screen screen(display);
    std::string typed;
    for (int i = 0; i < 200; ++i) typed += i % 3 == 0 ? "é" : i % 3 == 1 ? "a" : "語";
    // Three characters take 2 + 1 + 3 bytes, so the string has 399 and the cut keeps 255: 42
    // triples, one é and one a, 128 characters. The cut falls between characters; another mix
    // could split one.
    display.PushTyped(typed.substr(0, 255));
    for (int i = 0; i < 50; ++i) display.PushKey(key::kLeft);
    display.PushText(std::string(50, 'x'));
    display.PushKey(key::kEnd);
    for (int i = 0; i < 50; ++i) display.PushKey(key::kBackspace);
    display.PushKey(key::kEnter);
    // Read before EditLine uses up the queue, and with Enter included. Each iteration queues the
    // same script, so the last value holds for all of them.
    keys = static_cast<int>(display.KeysLeft());
    std::vector<Glyph> text;
    bench.ResumeTiming();
    screen::EditLine(screen, text, rule, 0, screen::Rect{2, 9, 77, 11}, 0x1F);
    benchmark::DoNotOptimize(text.data());
  }
  bench.counters["ns_per_key"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * keys,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PromptKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
