// pelko-import as built: Debian's fortune files brought into an empty
// tag-phrase file of each mode, a second import that adds nothing, pelko
// showing the phrases brought in, and an import while pelko is open on the
// same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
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
using test_support::Outcome;
using test_support::TempDir;
using test_support::Tmux;

const std::string kImport = std::string(PELKO_BINARY_DIR) + "/pelko-import";
const std::string kPelko = std::string(PELKO_BINARY_DIR) + "/pelko";
const std::string kExamples = std::string(PELKO_SOURCE_DIR) + "/examples";
// What Debian's fortunes-min installs (scripts/install-deps test).
const std::string kFortunes = "/usr/share/games/fortunes";
const std::vector<std::string> kFortuneFiles = {kFortunes + "/fortunes", kFortunes + "/literature",
                                                kFortunes + "/riddles"};

bool HaveFortunes() {
  for (const std::string& file : kFortuneFiles) {
    if (!fs::exists(file) || !fs::exists(file + ".dat")) return false;
  }
  return true;
}

// The shipped configuration of the mode (its sig and tag-phrases copied
// beside it), its tag-phrase file renamed tag_file.
std::string ConfigIn(const TempDir& dir, const std::string& sub, bool unicode,
                     const std::string& tag_file) {
  const std::string from = unicode ? kExamples : kExamples + "/pc";
  fs::create_directories(dir.path() / sub);
  for (const char* name : {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG", "REPLY.TXT"}) {
    fs::copy_file(from + "/" + name, dir.path() / sub / name);
  }
  std::string record = dir.Read(sub + "/PELKO.PKO");
  std::string_view field = tag_file;
  record.replace(config::offset::kPhraseFile, 79, std::string(79, '\0'));
  record[config::offset::kPhraseFile] = static_cast<char>(field.size());
  record.replace(config::offset::kPhraseFile + 1, field.size(), field);
  return dir.Write(sub + "/PELKO.PKO", record);
}

std::vector<std::string> Lines(std::string_view text, std::string_view end) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t at = text.find(end);
    EXPECT_NE(at, std::string_view::npos) << "every line ended by the mode's line end";
    if (at == std::string_view::npos) break;
    lines.emplace_back(text.substr(0, at));
    text.remove_prefix(at + end.size());
  }
  return lines;
}

std::size_t CodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The figure after word in the summary ("Added 12 phrases" -> 12).
long Figure(const std::string& summary, const std::string& before) {
  const std::size_t at = summary.find(before);
  if (at == std::string::npos) return -1;
  return std::stol(summary.substr(at + before.size()));
}

TEST(ImportEndToEndTest, DebianFortunesIntoAnEmptyFileOfEachMode) {
  if (!fs::exists(kImport)) GTEST_SKIP() << kImport << " is not built";
  if (!HaveFortunes()) GTEST_SKIP() << "fortunes-min is not installed (scripts/install-deps test)";
  TempDir dir;
  long added[2] = {0, 0};
  for (const bool unicode : {true, false}) {
    SCOPED_TRACE(unicode ? "Unicode mode" : "PC mode");
    const std::string tags = dir.Path(unicode ? "u/TAGS.TXT" : "p/TAGS.TXT");
    const std::string config = ConfigIn(dir, unicode ? "u" : "p", unicode, tags);
    std::vector<std::string> args = {config};
    args.insert(args.end(), kFortuneFiles.begin(), kFortuneFiles.end());
    const Outcome first = test_support::RunProgram(kImport, dir, args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    const long count = Figure(first.out, "Added ");
    added[unicode ? 0 : 1] = count;
    EXPECT_GT(count, 500) << first.out;
    EXPECT_EQ(Figure(first.out, "holds "), count) << first.out;
    EXPECT_NE(first.out.find(", 0 with the list full;"), std::string::npos) << first.out;

    const std::string bytes = dir.Read(unicode ? "u/TAGS.TXT" : "p/TAGS.TXT");
    const std::vector<std::string> lines = Lines(bytes, unicode ? "\n" : "\r\n");
    EXPECT_EQ(static_cast<long>(lines.size()), count);
    for (const std::string& line : lines) {
      ASSERT_FALSE(line.empty());
      EXPECT_NE(line.front(), ' ') << line;
      EXPECT_NE(line.back(), ' ') << line;
      EXPECT_EQ(line.find("  "), std::string::npos) << line;
      EXPECT_EQ(line.find('\r'), std::string::npos) << line;
      for (const char c : line) EXPECT_GE(static_cast<uint8_t>(c), 32) << line;
      EXPECT_LE(unicode ? CodePoints(line) : line.size(), 255u) << line;
    }
    EXPECT_EQ(lines.front(), "A day for firm decisions!!!!! Or is it?");
    // The underlined word of a fortune comes in as it prints.
    EXPECT_NE(bytes.find("It's a very *UN*lucky week"), std::string::npos);

    // A second import adds nothing and leaves the file as it was.
    const Outcome second = test_support::RunProgram(kImport, dir, args);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(Figure(second.out, "Added "), 0) << second.out;
    EXPECT_EQ(Figure(second.out, "skipped "), count) << second.out;
    EXPECT_EQ(dir.Read(unicode ? "u/TAGS.TXT" : "p/TAGS.TXT"), bytes);
  }
  // The collection is ASCII: both modes take the same entries.
  EXPECT_EQ(added[0], added[1]);
}

class ImportWithPelkoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kImport) || !fs::exists(kPelko)) GTEST_SKIP() << "the programs are not built";
    fs::create_directory(dir_.path() / "state");
  }

  // Starts pelko in the configuration's directory and waits for its editor.
  void StartPelko(Tmux& tmux) {
    tmux.RunInShell(test_support::ShellQuoted(kPelko) + " REPLY.TXT PELKO.PKO", dir_.Path("state"));
    ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitForQuiet());
  }

  TempDir dir_;
};

TEST_F(ImportWithPelkoTest, PelkoShowsTheImportedFortunes) {
  if (!HaveFortunes()) GTEST_SKIP() << "fortunes-min is not installed (scripts/install-deps test)";
  const std::string config = ConfigIn(dir_, "u", true, dir_.Path("u/FORTUNES.TAG"));
  const Outcome imported = test_support::RunProgram(kImport, dir_, {config, kFortuneFiles[0]});
  ASSERT_EQ(imported.status, 0) << imported.err;

  Tmux tmux(Tmux::Shell(dir_.Path("u")));
  StartPelko(tmux);
  // The list holds the fortunes from the first on; a search puts one in the block.
  ASSERT_TRUE(tmux.WaitForText("A day for firm decisions!!!!! Or is it?")) << tmux.Capture();
  tmux.SendKeys("S-F9");
  ASSERT_TRUE(tmux.WaitForText("Search Tag-Phrases for Text:")) << tmux.Capture();
  tmux.SendText("*UN*lucky");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ It's a very *UN*lucky week")) << tmux.Capture();
  tmux.SendKeys("S-F10");
  ASSERT_TRUE(tmux.WaitForText("(Y/N)")) << tmux.Capture();
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
}

// Both change the file under its lock, each onto the file as it is then:
// the phrases the import added while pelko was open stay when pelko writes
// the one added in its run.
TEST_F(ImportWithPelkoTest, AnImportWhilePelkoIsOpenKeepsBothSidesPhrases) {
  const std::string tags = dir_.Path("p/PELKO.TAG");
  const std::string config = ConfigIn(dir_, "p", false, tags);
  const std::string original = dir_.Read("p/PELKO.TAG");
  const std::string list =
      dir_.Write("list.txt", "... Imported while pelko was open.\n* Another one, imported.\n");

  Tmux tmux(Tmux::Shell(dir_.Path("p")));
  StartPelko(tmux);
  const std::string mine = "Added in the open run.";
  tmux.SendKeys("F2");
  ASSERT_TRUE(tmux.WaitForText("Add Tag-Phrase:")) << tmux.Capture();
  tmux.SendText(mine);
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ " + mine)) << tmux.Capture();

  const Outcome imported = test_support::RunProgram(kImport, dir_, {config, list});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(Figure(imported.out, "Added "), 2) << imported.out;
  const std::string with_import = original +
                                  "Imported while pelko was open.\r\n"
                                  "Another one, imported.\r\n";
  EXPECT_EQ(dir_.Read("p/PELKO.TAG"), with_import);

  tmux.SendKeys("F10");
  ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(dir_.Read("p/PELKO.TAG"), with_import + mine + "\r\n");
  // The record names the phrase the run signed with as the file numbers it
  // now: after the two imported ones.
  const std::string record = dir_.Read("p/PELKO.PKO");
  std::size_t phrases = 1;
  for (const std::string& line : Lines(with_import, "\r\n")) {
    const std::size_t text = line.find_first_not_of(" \t");
    phrases += text != std::string::npos && line[text] != ';';
  }
  const auto at = [&record](std::size_t i) { return static_cast<uint8_t>(record.at(i)); };
  EXPECT_EQ(at(config::offset::kPhraseNumber) | at(config::offset::kPhraseNumber + 1) << 8,
            static_cast<int>(phrases));
}

}  // namespace
}  // namespace pelko
