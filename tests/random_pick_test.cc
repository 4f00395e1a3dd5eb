// The built pelko's random pick across runs: option A signs at once and
// picks the phrase shown at the next start, which no pick of the last few
// runs gave. The memory lives in the state directory the environment names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using pelko::test_support::Outcome;
using pelko::test_support::RunProgram;
using pelko::test_support::TempDir;
namespace config = pelko::config;
namespace fs = std::filesystem;

const std::vector<std::string> kPhrases = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};

// pelko REPLY.TXT PELKO.PKO A under env with these arguments in front.
Outcome RunPelkoWith(const TempDir& dir, std::vector<std::string> environment) {
  environment.insert(environment.end(),
                     {std::string(PELKO_BINARY_DIR) + "/pelko", "REPLY.TXT", "PELKO.PKO", "A"});
  return RunProgram("/usr/bin/env", dir, environment);
}

void WriteFixture(const TempDir& dir, int phrases) {
  std::string tags;
  for (int i = 0; i < phrases; ++i) tags += kPhrases[i] + "\r\n";
  config::ConfigRecord record = pelko::test_support::SampleRecord(dir.Write("TAGS.TXT", tags));
  record.PhraseNumber = 1;
  dir.Write("PELKO.PKO", pelko::test_support::RecordText(record));
}

int StoredPhrase(const TempDir& dir) {
  const std::string text = dir.Read("PELKO.PKO");
  config::RecordBytes bytes{};
  std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
  return config::DecodeRecord(bytes).PhraseNumber;
}

// The one phrase of the fixture the reply's block shows, or "".
std::string SignedPhrase(const std::string& reply) {
  std::string found;
  for (const std::string& phrase : kPhrases) {
    if (reply.find(phrase) == std::string::npos) continue;
    if (!found.empty()) return "";
    found = phrase;
  }
  return found;
}

std::vector<fs::path> MemoryFiles(const fs::path& directory) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(directory, ec)) {
    if (entry.path().filename().string().starts_with("recent-")) files.push_back(entry.path());
  }
  return files;
}

TEST(RandomPickTest, TwentyRunsOnFivePhrasesNeverRepeatTheLastTwoAndMakeNoCycle) {
  TempDir dir;
  WriteFixture(dir, 5);
  std::vector<int> picks;
  std::string shown = kPhrases[0];  // the stored phrase of the first start
  for (int run = 0; run < 20; ++run) {
    dir.Write("REPLY.TXT", "My answer.\r\n");
    const Outcome outcome = RunPelkoWith(dir, {"XDG_STATE_HOME=" + dir.Path("state")});
    ASSERT_TRUE(outcome.exited) << run;
    ASSERT_EQ(outcome.status, 0) << run << ": " << outcome.err;
    EXPECT_EQ(outcome.err, "") << run;
    // The block signed shows the phrase the run before picked.
    EXPECT_EQ(SignedPhrase(dir.Read("REPLY.TXT")), shown) << run;
    picks.push_back(StoredPhrase(dir));
    ASSERT_GE(picks.back(), 1) << run;
    ASSERT_LE(picks.back(), 5) << run;
    shown = kPhrases[picks.back() - 1];
  }
  bool one_cycle = true;  // each pick the one five before it, as a window of four forced
  for (std::size_t i = 0; i < picks.size(); ++i) {
    for (std::size_t back = 1; back <= 2 && back <= i; ++back) {
      EXPECT_NE(picks[i], picks[i - back]) << "run " << i << " repeats run " << i - back;
    }
    if (i >= 5 && picks[i] != picks[i - 5]) one_cycle = false;
  }
  // Three phrases to choose from at each pick: fifteen picks in a row that
  // follow one cycle of five are a chance of 1 in 3^15.
  EXPECT_FALSE(one_cycle);
  const std::vector<fs::path> files = MemoryFiles(dir.Path("state"));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].parent_path(), dir.Path("state/pelko"));
  const std::string memory = TempDir::ReadFileBytes(files[0]);
  EXPECT_EQ(std::count(memory.begin(), memory.end(), '\n'), 2 + 2) << memory;
}

TEST(RandomPickTest, TheMemoryLivesUnderXdgStateHomeOrTheHomeFolder) {
  const struct {
    const char* what;
    std::vector<std::string> environment;  // "<dir>" stands for the test's directory
    const char* kept_in;                   // under <dir>; "" for nowhere
  } cases[] = {
      {"absolute", {"XDG_STATE_HOME=<dir>/xdg", "HOME=<dir>/home"}, "xdg/pelko"},
      {"relative", {"XDG_STATE_HOME=xdg", "HOME=<dir>/home"}, "home/.local/state/pelko"},
      {"empty", {"XDG_STATE_HOME=", "HOME=<dir>/home"}, "home/.local/state/pelko"},
      {"unset", {"-u", "XDG_STATE_HOME", "HOME=<dir>/home"}, "home/.local/state/pelko"},
      {"no home either", {"-u", "XDG_STATE_HOME", "-u", "HOME"}, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFixture(dir, 2);
    dir.Write("REPLY.TXT", "");
    std::vector<std::string> environment;
    for (std::string setting : c.environment) {
      if (const std::size_t at = setting.find("<dir>"); at != std::string::npos) {
        setting.replace(at, 5, dir.path().string());
      }
      environment.push_back(setting);
    }
    const Outcome outcome = RunPelkoWith(dir, environment);
    ASSERT_TRUE(outcome.exited) << c.what;
    EXPECT_EQ(outcome.status, 0) << c.what;
    EXPECT_EQ(outcome.err, "") << c.what;
    const std::vector<fs::path> files = MemoryFiles(dir.path());
    if (*c.kept_in == '\0') {
      EXPECT_TRUE(files.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(files.size(), 1u) << c.what;
    EXPECT_EQ(files[0].parent_path(), dir.Path(c.kept_in)) << c.what;
  }
}

// A program the tests run keeps its memory in the test's own directory,
// whatever state directory the tests themselves were given (or, run by hand,
// the user's home).
TEST(RandomPickTest, TheTestsRunsRememberOnlyInTheirOwnDirectory) {
  TempDir dir;
  TempDir elsewhere;
  WriteFixture(dir, 5);
  dir.Write("REPLY.TXT", "");
  const char* given = std::getenv("XDG_STATE_HOME");
  const std::string before = given == nullptr ? "" : given;
  setenv("XDG_STATE_HOME", elsewhere.path().c_str(), 1);
  const Outcome run = pelko::test_support::RunPelko(dir, {"REPLY.TXT", "PELKO.PKO", "A"});
  if (given == nullptr) {
    unsetenv("XDG_STATE_HOME");
  } else {
    setenv("XDG_STATE_HOME", before.c_str(), 1);
  }
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(MemoryFiles(elsewhere.path()).empty());
  EXPECT_EQ(MemoryFiles(dir.path()).size(), 1u);
}

}  // namespace
