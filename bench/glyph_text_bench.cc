// Text becomes glyphs wherever it reaches the screen or the sig block: a
// file of 8192 lines of 60 characters split line by line, in ASCII and in
// mixed scripts, and a screen row of CP437 bytes turned into glyphs and back.
// The byte copies beside them are what the same work costs with one byte
// per position.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/glyph.h"
#include "base/glyph_text.h"

namespace {

using pelko::Glyph;

constexpr int kLines = 8192;
// Counted in characters, not bytes: one pass over a file is 8192 * 60 = 491,520 characters,
// whatever their encoded length.
constexpr int kColumns = 60;

// The line number at the start keeps the lines from being all alike.
std::vector<std::string> AsciiLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    std::string line = "line " + std::to_string(i) + ":";
    while (line.size() < kColumns) line += " word";
    line.resize(kColumns);
    lines.push_back(line);
  }
  return lines;
}

// 60 characters each from Latin with accents (some decomposed), Greek,
// Cyrillic, CJK, box drawing, emoji with modifiers, flags and joiners.
std::vector<std::string> MixedLines() {
  // One character each, as the text holds it.
  const std::vector<std::string> units = {"Ł",
                                          "ó",
                                          "d",
                                          "ź",
                                          " ",
                                          "e\u0301",
                                          "t",
                                          "e\u0301",
                                          " ",
                                          "Ω",
                                          "Б",
                                          "ł",
                                          "ő",
                                          " ",
                                          "日",
                                          "本",
                                          "語",
                                          " ",
                                          "│",
                                          "─",
                                          "┌",
                                          " ",
                                          "\U0001F642",
                                          " ",
                                          "\U0001F44D\U0001F3FD",
                                          " ",
                                          "\U0001F1EB\U0001F1EE",
                                          " ",
                                          "\u2714\uFE0F",
                                          " ",
                                          "\U0001F468\u200D\U0001F467",
                                          " ",
                                          "p",
                                          "l",
                                          "a",
                                          "i",
                                          "n",
                                          " ",
                                          "П",
                                          "р",
                                          "и",
                                          "в",
                                          "е",
                                          "т",
                                          " "};
  std::vector<std::string> lines;
  // Runs on across lines instead of starting again at 0. With 45 units and 60 per line, lines
  // start at unit 0, 15, 30 and then 0 again, so three different lines take turns.
  std::size_t next = 0;
  for (int i = 0; i < kLines; ++i) {
    std::string line;
    // Adds a whole unit per column, so a letter is never parted from its combining mark and a line
    // holds more than 60 bytes.
    for (int column = 0; column < kColumns; ++column) line += units[next++ % units.size()];
    lines.push_back(line);
  }
  return lines;
}

// Summed from the lines themselves because mixed text has no fixed number of bytes per character;
// for the ASCII lines it comes to 491,520.
std::int64_t TotalBytes(const std::vector<std::string>& lines) {
  std::int64_t bytes = 0;
  for (const std::string& line : lines) bytes += static_cast<std::int64_t>(line.size());
  return bytes;
}

// The timed part of both split benchmarks. One vector serves all lines and keeps its capacity when
// cleared, so the time is that of splitting rather than of allocating a vector for each line.
void SplitLines(benchmark::State& state, const std::vector<std::string>& lines) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(kColumns);
  for (auto _ : state) {
    for (const std::string& line : lines) {
      // AppendGlyphs adds to what is there; without this the vector would gather the glyphs of the
      // whole file and go on growing with every pass.
      glyphs.clear();
      pelko::AppendGlyphs(glyphs, line, pelko::InvalidByte::kCp437);
      benchmark::DoNotOptimize(glyphs.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(lines));
  // Items are lines here, but single positions in the row benchmarks below; multiply by 60 before
  // comparing the two rates.
  state.SetItemsProcessed(state.iterations() * kLines);
}

// The baseline for BM_SplitAsciiLines: the same lines, loop and reused buffer, with a plain copy
// in place of the split. The reserved 60 bytes fit every line, so assign does not reallocate.
void BM_CopyAsciiLinesAsBytes(benchmark::State& state) {
  const std::vector<std::string> lines = AsciiLines();
  std::vector<uint8_t> bytes;
  bytes.reserve(kColumns);
  for (auto _ : state) {
    for (const std::string& line : lines) {
      bytes.assign(line.begin(), line.end());
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(lines));
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CopyAsciiLinesAsBytes)->Unit(benchmark::kMicrosecond);

void BM_SplitAsciiLines(benchmark::State& state) {
  // The lines are built before SplitLines enters its timed loop, and the temporary lives until the
  // call returns.
  SplitLines(state, AsciiLines());
}
BENCHMARK(BM_SplitAsciiLines)->Unit(benchmark::kMicrosecond);

// Set beside the ASCII run, this shows what multi-byte characters and clusters of several code
// points add for the same number of characters.
void BM_SplitMixedLines(benchmark::State& state) {
  SplitLines(state, MixedLines());
}
BENCHMARK(BM_SplitMixedLines)->Unit(benchmark::kMicrosecond);

constexpr int kRow = 80;

std::array<uint8_t, kRow> Cp437Row() {
  std::array<uint8_t, kRow> row{};
  // The cast keeps the low eight bits: i = 6 gives 233, i = 7 gives 270 - 256 = 14. As 37 is odd,
  // no value comes twice within 80 steps, and the row mixes low, ASCII and high codes.
  for (int i = 0; i < kRow; ++i) row[i] = static_cast<uint8_t>(i * 37 + 11);
  return row;
}

void BM_FromCp437Row(benchmark::State& state) {
  const std::array<uint8_t, kRow> bytes = Cp437Row();
  std::array<Glyph, kRow> glyphs;
  for (auto _ : state) {
    // Handing over the pointer on each pass keeps the compiler from working out the fixed row once
    // and dropping the loop.
    benchmark::DoNotOptimize(bytes.data());
    for (int i = 0; i < kRow; ++i) glyphs[i] = pelko::Cp437ShownGlyph(bytes[i]);
    benchmark::DoNotOptimize(glyphs.data());
  }
  state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_FromCp437Row);

// The glyphs are made before the timed loop, so only the way back is measured. They all come from
// CP437 bytes; a glyph from outside the code page is not tried here.
void BM_ToCp437Row(benchmark::State& state) {
  const std::array<uint8_t, kRow> bytes = Cp437Row();
  std::array<Glyph, kRow> glyphs;
  for (int i = 0; i < kRow; ++i) glyphs[i] = pelko::Cp437ShownGlyph(bytes[i]);
  std::array<int, kRow> codes{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(glyphs.data());
    for (int i = 0; i < kRow; ++i) codes[i] = pelko::ToCp437(glyphs[i]);
    benchmark::DoNotOptimize(codes.data());
  }
  state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_ToCp437Row);

// Comparing arrays stops at the first difference, so two equal rows are the longest case: all 80
// glyphs are looked at.
void BM_CompareRows(benchmark::State& state) {
  const std::array<uint8_t, kRow> bytes = Cp437Row();
  std::array<Glyph, kRow> a;
  for (int i = 0; i < kRow; ++i) a[i] = pelko::Cp437ShownGlyph(bytes[i]);
  std::array<Glyph, kRow> b = a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.data());
    // Both rows are handed over, or the compiler could use the knowledge that b is a copy of a.
    benchmark::DoNotOptimize(b.data());
    benchmark::DoNotOptimize(a == b);
  }
  state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_CompareRows);

}  // namespace

BENCHMARK_MAIN();
