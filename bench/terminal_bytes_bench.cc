// Bytes the terminal backend writes to a pseudo-terminal: for the first full
// draw of a screen, and for a change of one cell, of one row and of a
// scrolled eight-row window. Reported as the counter "bytes" (per render).
#include <benchmark/benchmark.h>

#include <string>

#include "screen/screen.h"
#include "support/pty.h"
#include "terminal/terminal_display.h"

namespace {

using pelko::screen::Screen;
using pelko::terminal::TerminalDisplay;

const char* const kTerms[] = {"xterm-256color", "tmux-256color", "screen"};

// Texts of different lengths and letters, so that neighbouring rows differ.
const char* const kLines[] = {
    "A closed mouth gathers no foot.",
    "Never test the depth of the water with both feet.",
    "The early bird gets the worm, but the second mouse gets the cheese.",
    "Why do we park on driveways?",
    "Experience is what you get when you didn't get what you wanted.",
};

// A screen like the programs': a blue page, a framed list and a status line.
void DrawScreen(Screen& screen) {
  screen.SetCursorShape(pelko::screen::HiddenCursor);
  screen.ScrollUp(0, 0x17, pelko::screen::Rect{0, 0, 79, 24});
  screen.FillRow(0, 0x1F << 8 | ' ', 0, 79, 0);
  screen.PutString(0, 0x1F, 2, 0, "Pelko: sig-block and tag-phrases");
  screen.DrawShadow(0, pelko::screen::Rect{2, 9, 76, 20});
  screen.DrawBox(0, pelko::screen::Rect{2, 9, 76, 20}, 0x1E);
  for (int row = 10; row < 20; ++row) {
    screen.PutString(0, 0x1E, 4, static_cast<uint8_t>(row), kLines[row % 5]);
  }
  screen.FillRow(0, 0x70 << 8 | ' ', 0, 79, 24);
  screen.PutString(0, 0x70, 1, 24, "F1 Help  F2 Sign  F10 Quit");
}

template <typename Change>
void MeasureRenders(benchmark::State& state, Change change, bool fresh_terminal) {
  const char* term = kTerms[state.range(0)];
  state.SetLabel(term);
  double total = 0;
  pelko::test_support::PseudoTerminal pty;
  auto display = std::make_unique<TerminalDisplay>(
      pelko::terminal::TerminalOptions{"bench", pty.path(), term});
  auto screen = std::make_unique<Screen>(*display);
  DrawScreen(*screen);
  display->Render();
  pty.TakeOutput();
  int step = 0;
  for (auto _ : state) {
    if (fresh_terminal) {
      state.PauseTiming();
      display->Close();
      pty.TakeOutput();
      display = std::make_unique<TerminalDisplay>(
          pelko::terminal::TerminalOptions{"bench", pty.path(), term});
      screen = std::make_unique<Screen>(*display);
      DrawScreen(*screen);
      state.ResumeTiming();
    } else {
      change(*screen, step++);
    }
    display->Render();
    state.PauseTiming();
    total += static_cast<double>(pty.TakeOutput().size());
    state.ResumeTiming();
  }
  display->Close();
  state.counters["bytes"] = benchmark::Counter(total / static_cast<double>(state.iterations()));
}

void BM_FirstFullDraw(benchmark::State& state) {
  MeasureRenders(
      state, [](Screen&, int) {}, true);
}

void BM_OneCell(benchmark::State& state) {
  MeasureRenders(
      state,
      [](Screen& screen, int step) {
        screen.PutCell(0, 0x1E, 40, 12, static_cast<uint8_t>(step % 2 ? 'x' : 'y'));
      },
      false);
}

void BM_OneRow(benchmark::State& state) {
  MeasureRenders(
      state,
      [](Screen& screen, int step) {
        // The row turns highlighted and back, as a list's selection bar does.
        uint8_t attribute = step % 2 ? 0x1E : 0x70;
        screen.FillRow(0, static_cast<uint16_t>(attribute << 8 | ' '), 3, 75, 12);
        screen.PutString(0, attribute, 4, 12, kLines[step % 5]);
      },
      false);
}

void BM_ScrolledEightRowWindow(benchmark::State& state) {
  MeasureRenders(
      state,
      [](Screen& screen, int step) {
        screen.ScrollUp(1, 0x1E, pelko::screen::Rect{3, 11, 75, 18});
        screen.FillRow(0, 0x1E << 8 | ' ', 3, 75, 18);
        screen.PutString(0, 0x1E, 4, 18, kLines[step % 5]);
      },
      false);
}

BENCHMARK(BM_FirstFullDraw)->DenseRange(0, 2)->Iterations(10);
BENCHMARK(BM_OneCell)->DenseRange(0, 2)->Iterations(20);
BENCHMARK(BM_OneRow)->DenseRange(0, 2)->Iterations(20);
BENCHMARK(BM_ScrolledEightRowWindow)->DenseRange(0, 2)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
