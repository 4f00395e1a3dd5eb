// Several runs on one tag-phrase file at once, as a user's scripts and mail
// readers start them: every run's phrases end up in the file, however the
// runs interleave, through a symbolic link to a file not made yet as through
// the file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config/config_record.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
using test_support::ShellQuoted;
using test_support::TempDir;

const std::string kImport = std::string(PELKO_BINARY_DIR) + "/pelko-import";
// strace in front of a program: its leak check, under the sanitizers, would
// need to trace the program itself.
const std::string kStrace = "env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o ";

// A PC-mode record in dir naming the tag-phrase file phrase_file.
std::string RecordIn(const TempDir& dir, std::string_view phrase_file) {
  return dir.Write("C.PKO", test_support::RecordText(test_support::SampleRecord(phrase_file)));
}

// The phrases of a PC-mode tag-phrase file, each line ended by CR LF.
std::multiset<std::string> PhrasesOf(std::string_view bytes) {
  std::multiset<std::string> phrases;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) break;
    phrases.emplace(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return phrases;
}

// Source i of n, with `each` phrases of its own.
std::multiset<std::string> WriteSources(const TempDir& dir, int n, int each) {
  std::multiset<std::string> all;
  for (int i = 0; i < n; ++i) {
    std::string text;
    for (int j = 0; j < each; ++j) {
      const std::string phrase = "run " + std::to_string(i) + " phrase " + std::to_string(j);
      text += phrase + "\n";
      all.insert(phrase);
    }
    dir.Write("s" + std::to_string(i) + ".txt", text);
  }
  return all;
}

TEST(ConcurrentRewriteTest, FortyImportsThroughALinkToAFileNotMadeYetKeepEveryPhrase) {
  if (!fs::exists(kImport)) GTEST_SKIP() << kImport << " is not built";
  TempDir dir;
  fs::create_directory(dir.path() / "lists");
  fs::create_symlink("lists/TAGS.TXT", dir.path() / "PELKO.TAG");
  const std::string record = RecordIn(dir, dir.Path("PELKO.TAG"));
  const std::multiset<std::string> all = WriteSources(dir, 40, 5);

  std::string command = "cd " + ShellQuoted(dir.path().string()) + " && for i in $(seq 0 39); do " +
                        ShellQuoted(kImport) + " " + ShellQuoted(record) +
                        " s$i.txt >/dev/null 2>&1 & done; wait";
  ASSERT_EQ(test_support::RunCommand(command).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "PELKO.TAG"));
  EXPECT_EQ(PhrasesOf(dir.Read("lists/TAGS.TXT")), all);
}

// The first run is held up at every fsync, so that the second finds the file
// the first made and waits for it while the first replaces it.
TEST(ConcurrentRewriteTest, ARunSlowedAtItsFlushStillKeepsTheOtherRunsPhrase) {
  if (!fs::exists(kImport)) GTEST_SKIP() << kImport << " is not built";
  if (test_support::RunCommand("strace -f -o /dev/null true 2>/dev/null").status != 0) {
    GTEST_SKIP() << "strace cannot trace here (scripts/install-deps test)";
  }
  TempDir dir;
  const std::string record = RecordIn(dir, dir.Path("PELKO.TAG"));
  const std::multiset<std::string> all = WriteSources(dir, 2, 1);
  const std::string import = ShellQuoted(kImport) + " " + ShellQuoted(record);
  const std::string command = "cd " + ShellQuoted(dir.path().string()) + " && { " + kStrace +
                              "/dev/null -e inject=fsync:delay_enter=1500000 " + import +
                              " s0.txt >/dev/null & } && sleep 0.5 && " + import +
                              " s1.txt >/dev/null && wait";
  ASSERT_EQ(test_support::RunCommand(command).status, 0);
  EXPECT_EQ(PhrasesOf(dir.Read("PELKO.TAG")), all);
}

// The same race as two users meet it: two pelko runs on a record whose
// tag-phrase file is not there yet each add a phrase with F2 and sign half a
// second apart, the first held up at every fsync (its record's, then the new
// file's): both phrases are in the file.
TEST(ConcurrentRewriteTest, TwoRunsThatBothMakeTheTagPhraseFileKeepBothPhrases) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (test_support::RunCommand("strace -f -o /dev/null true 2>/dev/null").status != 0) {
    GTEST_SKIP() << "strace cannot trace here (scripts/install-deps test)";
  }
  TempDir dir;
  RecordIn(dir, "PELKO.TAG");
  const std::string pelko = ShellQuoted(std::string(PELKO_BINARY_DIR) + "/pelko");
  const std::string phrases[] = {"Added by the slow run", "Added by the quick run"};
  std::vector<std::unique_ptr<test_support::Tmux>> runs;
  for (int i = 0; i < 2; ++i) {
    const std::string state = dir.Path("state" + std::to_string(i));
    fs::create_directory(state);
    dir.Write("R" + std::to_string(i), "answer\r\n");
    auto& tmux = runs.emplace_back(
        std::make_unique<test_support::Tmux>(test_support::Tmux::Shell(dir.path().string())));
    const std::string slow =
        i == 0 ? kStrace + "/dev/null -e inject=fsync:delay_enter=500000 " : "";
    tmux->RunInShell(slow + pelko + " R" + std::to_string(i) + " C.PKO S", state);
    ASSERT_TRUE(tmux->WaitForText("F10-Done")) << tmux->Capture();
    tmux->SendKeys("F2");
    ASSERT_TRUE(tmux->WaitForText("Add Tag-Phrase:")) << tmux->Capture();
    tmux->SendText(phrases[i]);
    tmux->SendKeys("Enter");
    ASSERT_TRUE(tmux->WaitForText("Add Tag-Phrase:", false)) << tmux->Capture();
  }
  runs[0]->SendKeys("F10");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  runs[1]->SendKeys("F10");
  for (auto& tmux : runs) {
    ASSERT_TRUE(tmux->WaitForPrompt()) << tmux->Capture();
    EXPECT_EQ(tmux->ExitStatus(), 0);
  }
  EXPECT_EQ(PhrasesOf(dir.Read("PELKO.TAG")),
            std::multiset<std::string>(std::begin(phrases), std::end(phrases)));
}

// Every run picks at once and remembers its pick; the memory keeps the
// window's 26 picks of the 52 phrases, not the few the last writer knew.
TEST(ConcurrentRewriteTest, AHundredSignatureCommandsAtOnceAllRememberTheirPicks) {
  TempDir dir;
  std::string tags;
  for (int i = 0; i < 52; ++i) tags += "Phrase number " + std::to_string(i) + "\r\n";
  RecordIn(dir, dir.Write("PELKO.TAG", tags));
  const std::string state = dir.Path("state");
  const std::string command =
      "cd " + ShellQuoted(dir.path().string()) + " && export XDG_STATE_HOME=" + ShellQuoted(state) +
      " && for i in $(seq 1 100); do " + ShellQuoted(std::string(PELKO_BINARY_DIR) + "/pelko") +
      " - C.PKO SA >/dev/null 2>&1 </dev/null & done; wait";
  ASSERT_EQ(test_support::RunCommand(command).status, 0);
  std::vector<fs::path> memories;
  for (const auto& entry : fs::recursive_directory_iterator(state)) {
    if (entry.is_regular_file()) memories.push_back(entry.path());
  }
  ASSERT_EQ(memories.size(), 1u);
  const std::string memory = TempDir::ReadFileBytes(memories[0].string());
  // A line naming the format, one with the path, one per pick.
  EXPECT_EQ(std::count(memory.begin(), memory.end(), '\n'), 2 + 26) << memory;
}

// The end of a run writes the tag-phrase file before the record, so that a
// run killed between the two never leaves a record naming a phrase the file
// lacks: the order of the renames that replace them shows it.
TEST(RunEndTest, TheTagPhraseFileIsWrittenBeforeTheRecord) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (test_support::RunCommand("strace -f -o /dev/null true 2>/dev/null").status != 0) {
    GTEST_SKIP() << "strace cannot trace here (scripts/install-deps test)";
  }
  TempDir dir;
  dir.Write("PELKO.TAG", "First\r\nSecond\r\n");
  RecordIn(dir, "PELKO.TAG");
  dir.Write("REPLY.TXT", "answer\r\n");
  test_support::Tmux tmux(test_support::Tmux::Shell(dir.path().string()));
  tmux.RunInShell(kStrace + "renames -e trace=rename,renameat,renameat2 " +
                      ShellQuoted(std::string(PELKO_BINARY_DIR) + "/pelko") + " REPLY.TXT C.PKO",
                  dir.path().string());
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  tmux.SendKeys("F2");
  ASSERT_TRUE(tmux.WaitForText("Add Tag-Phrase:")) << tmux.Capture();
  tmux.SendText("Added in the run");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Add Tag-Phrase:", false)) << tmux.Capture();
  tmux.SendKeys("F10");
  ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(dir.Read("PELKO.TAG"), "First\r\nSecond\r\nAdded in the run\r\n");
  const std::string renames = dir.Read("renames");
  const std::size_t phrases = renames.find("PELKO.TAG\"");
  const std::size_t record = renames.find("C.PKO\"");
  ASSERT_NE(phrases, std::string::npos) << renames;
  ASSERT_NE(record, std::string::npos) << renames;
  EXPECT_LT(phrases, record) << renames;
}

}  // namespace
}  // namespace pelko
