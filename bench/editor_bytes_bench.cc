// Bytes the terminal backend writes for the editor's keys: the whole of
// pelko (PelkoMain) runs on the shipped example files over a
// TerminalDisplay opened on a pseudo-terminal. Each key wait renders the
// shown page, collects what reached the terminal and hands over the next
// scripted key, so the bytes of one render are the cost of the key before it.
// Reported as the counter "bytes" (per render): the first draw of the main
// screen (terminal set-up included), Down in a full list and F8.
//
// With --dump the output of one Down and one F8 on xterm-256color goes to
// standard output with escape bytes made visible, to see where bytes go.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/pelko_main.h"
#include "config/config_record.h"
#include "screen/keys.h"
#include "support/pty.h"
#include "support/temp_dir.h"
#include "terminal/terminal_display.h"

namespace {

using namespace pelko;
namespace key = screen::key;
namespace offset = config::offset;

const char* const kTerms[] = {"xterm-256color", "tmux-256color", "screen"};
// The benchmark is compiled from bench/ in the source tree, beside examples/ (its PC-mode files).
const std::string kExamples =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "pc").string();

// The terminal's backend with keys from a script; the bytes each frame sent
// are kept, one entry per key wait.
class ScriptedTerminal : public screen::DisplayBackend {
 public:
  ScriptedTerminal(test_support::PseudoTerminal& pty, const char* term, std::vector<uint16_t> keys)
      : terminal_(terminal::TerminalOptions{"bench", pty.path(), term}),
        pty_(pty),
        keys_(std::move(keys)) {}

  void Show(const screen::VideoModel& model) override {
    terminal_.Show(model);
    renders.push_back(pty_.TakeOutput());
  }
  screen::KeyPress NextKey(const screen::VideoModel&) override {
    // Past the script: leave without signing ("y" answers the question).
    if (next_ >= keys_.size()) {
      return {next_++ % 2 ? screen::CharKey('y') : key::ShiftF(10), 0};
    }
    return {keys_[next_++], 0};
  }
  void Close() { terminal_.Close(); }

  std::vector<std::string> renders;

 private:
  terminal::TerminalBackend terminal_;
  test_support::PseudoTerminal& pty_;
  std::vector<uint16_t> keys_;
  std::size_t next_ = 0;
};

// The shipped files in a fresh directory, the record naming the sig and the
// tag-phrases there by full path.
struct ExampleFiles {
  ExampleFiles() {
    for (const char* name : {"PELKO.SIG", "PELKO.TAG", "REPLY.TXT"}) {
      dir.Write(name, test_support::TempDir::ReadFileBytes(kExamples + "/" + name));
    }
    std::string record = test_support::TempDir::ReadFileBytes(kExamples + "/PELKO.PKO");
    auto put_name = [&](std::size_t at, const std::string& name) {
      record.replace(at, 79, std::string(79, '\0'));
      record[at] = static_cast<char>(name.size());
      record.replace(at + 1, name.size(), name);
    };
    put_name(offset::kSigFile, dir.Path("PELKO.SIG"));
    put_name(offset::kPhraseFile, dir.Path("PELKO.TAG"));
    dir.Write("PELKO.PKO", record);
  }
  test_support::TempDir dir;
};

// One run of pelko on the scripted keys; the bytes of every render.
std::vector<std::string> RunPelko(const char* term, std::vector<uint16_t> keys) {
  ExampleFiles files;
  test_support::PseudoTerminal pty;
  ScriptedTerminal terminal(pty, term, std::move(keys));
  screen::Display display(terminal);
  pelko::StringOut out, err;
  app::PelkoMain({files.dir.Path("REPLY.TXT"), files.dir.Path("PELKO.PKO")}, display, out, err);
  terminal.Close();
  return terminal.renders;
}

// Runs pelko with count presses of the key per iteration and reports the
// mean bytes of the renders after them (render 0 is the first draw).
void MeasureKey(benchmark::State& state, uint16_t pressed, int count) {
  const char* term = kTerms[state.range(0)];
  state.SetLabel(term);
  double total = 0;
  long renders = 0;
  for (auto _ : state) {
    std::vector<std::string> out = RunPelko(term, std::vector<uint16_t>(count, pressed));
    for (int k = 1; k <= count && k < static_cast<int>(out.size()); ++k) {
      total += static_cast<double>(out[k].size());
      ++renders;
    }
  }
  state.counters["bytes"] = benchmark::Counter(renders ? total / static_cast<double>(renders) : 0);
}

void BM_FirstDrawOfTheMainScreen(benchmark::State& state) {
  const char* term = kTerms[state.range(0)];
  state.SetLabel(term);
  double total = 0;
  for (auto _ : state) total += static_cast<double>(RunPelko(term, {}).front().size());
  state.counters["bytes"] = benchmark::Counter(total / static_cast<double>(state.iterations()));
}

// Down from the list's top: every press scrolls a full window of 45 phrases.
void BM_DownInAFullList(benchmark::State& state) {
  MeasureKey(state, key::kDown, 20);
}

// F8 steps the alignment: the phrase moves in the block, the indicator
// changes.
void BM_F8(benchmark::State& state) {
  MeasureKey(state, key::F(8), 9);
}

BENCHMARK(BM_FirstDrawOfTheMainScreen)->DenseRange(0, 2)->Iterations(3);
BENCHMARK(BM_DownInAFullList)->DenseRange(0, 2)->Iterations(2);
BENCHMARK(BM_F8)->DenseRange(0, 2)->Iterations(2);

std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "\n\\e";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Dump() {
  std::vector<std::string> out = RunPelko(kTerms[0], {key::kDown, key::F(8)});
  std::printf("== Down: %zu bytes\n%s\n\n", out[1].size(), Visible(out[1]).c_str());
  std::printf("== F8: %zu bytes\n%s\n", out[2].size(), Visible(out[2]).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--dump") == 0) {
    Dump();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
