/*
 * Runs the importer's entry point in-process, with string streams for its input and output, and
 * checks the exit status, both outputs and the bytes left in the tag-phrase file. Tests that need
 * files build them in a temporary directory: a configuration whose record names TAGS.TXT, then
 * sources such as phrase lists and fortune files. Some import the same sources twice, since a
 * repeat must find its phrases already there. One test changes the process's current directory and
 * has to put it back before it ends.
 */
#include "import/import_main.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/record_text.h"
#include "support/temp_dir.h"

namespace pelko::importer {
namespace {

using test_support::TempDir;

// Keeps the two streams apart, so a test can tell that a failed run wrote to err and left out
// empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The input reaches the run through the source "-" and is otherwise unread. Streams are local to
// the call, which lets several threads import at once.
Outcome Import(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = ImportMain(args, in, out, err);
  return {status, out.str(), err.str()};
}

// A configuration in dir whose tag-phrase file is dir's TAGS.TXT.
std::string WriteConfig(const TempDir& dir, bool unicode) {
  config::ConfigRecord record = test_support::SampleRecord(dir.Path("TAGS.TXT"));
  // Selects the text mode, and with it the line end of a newly made file: LF when on, CRLF when
  // off.
  record.UnicodeOn = unicode ? 1 : 0;
  return dir.Write("PELKO.PKO", test_support::RecordText(record));
}

// A lone "-" passes as a source because the parser takes an argument for an option only when it is
// longer than one character.
TEST(ImportCommandLineTest, DryRunAnywhereAndAtLeastOneSource) {
  const auto line = ParseImportCommandLine({"C", "--dry-run", "a", "-"});
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->dry_run);
  EXPECT_EQ(line->config_file, "C");
  EXPECT_EQ(line->sources, (std::vector<std::string>{"a", "-"}));
  // After "--" the same word is a plain name, so it becomes the one source and dry_run stays off.
  const auto dashed = ParseImportCommandLine({"C", "--", "--dry-run"});
  ASSERT_TRUE(dashed);
  EXPECT_FALSE(dashed->dry_run);
  EXPECT_EQ(dashed->sources, std::vector<std::string>{"--dry-run"});
  EXPECT_FALSE(ParseImportCommandLine({}));
  EXPECT_FALSE(ParseImportCommandLine({"C"}));
  // Two arguments, but the option is not counted as a name, which leaves the configuration without
  // a source.
  EXPECT_FALSE(ParseImportCommandLine({"--dry-run", "C"}));
  EXPECT_FALSE(ParseImportCommandLine({"-n", "C", "a"}));
}

// Covers no names, one name, and an unknown option in front of two names that would do by
// themselves.
TEST(ImportMainTest, AWrongCommandLineGivesTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"only"}, {"--force", "C", "S"}}) {
    const Outcome run = Import(args);
    EXPECT_EQ(run.status, kImportUsageStatus);
    EXPECT_EQ(run.err, std::string(kImportUsageLine) + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// The missing file is planned as empty, so the summary tells of 2 phrases the file would hold,
// though it is not created.
TEST(ImportMainTest, ADryRunOnAMissingFileMakesNothing) {
  TempDir dir;
  const std::string config = WriteConfig(dir, true);
  const std::string list = dir.Write("list.txt", "One\nTwo\n");
  const Outcome run = Import({"--dry-run", config, list});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Added 2 phrases; skipped 0 duplicates, 0 too long, 0 with the list full; " +
                         dir.Path("TAGS.TXT") + " holds 2 phrases.\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("TAGS.TXT")));
}

// Sources joined by cat carry the second one's byte-order mark into a line:
// it is no character of the phrase, so the duplicate rule still holds, the
// comment stays one and a new file does not begin with it.
TEST(ImportMainTest, AByteOrderMarkInsideASourceBeginsNoPhrase) {
  // U+FEFF in UTF-8.
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string file;  // "" for none
    std::string input;
    std::string written;
  };
  // In the first case the second input line, without its mark, equals the phrase already in the
  // file, so just "New one" is appended. In the comment case both marked lines are dropped, the
  // one with blanks before its semicolon too.
  const Case cases[] = {
      {"a duplicate after the mark", "Old one\n", "New one\n" + bom + "Old one\n",
       "Old one\nNew one\n"},
      {"the first phrase of a new file", "", bom + "First\n" + bom + "Second\n", "First\nSecond\n"},
      {"a comment after the mark", "Old one\n", "A\n" + bom + ";x\n" + bom + " ; y\n",
       "Old one\nA\n"},
      {"a mark after the blanks", "", "  " + bom + "Spaced\n", "Spaced\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string config = WriteConfig(dir, true);
    // With no text given, TAGS.TXT is left missing and the import has to make it.
    if (!c.file.empty()) dir.Write("TAGS.TXT", c.file);
    const Outcome run = Import({config, "-"}, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Read("TAGS.TXT"), c.written);
    // Read back, it holds the same phrases: a second import adds nothing.
    const Outcome again = Import({config, "-"}, c.input);
    EXPECT_NE(again.out.find("Added 0 phrases"), std::string::npos) << again.out;
  }
}

TEST(ImportMainTest, HelpAndVersionGoToStandardOutput) {
  for (const char* ask : {"--help", "-h"}) {
    const Outcome run = Import({ask});
    EXPECT_EQ(run.status, 0) << ask;
    EXPECT_EQ(run.out, kImportHelp) << ask;
    EXPECT_EQ(run.err, "") << ask;
  }
  const Outcome version = Import({"--version"});
  EXPECT_EQ(version.status, 0);
  // Only the beginning and the number of lines are checked, so a new version number does not break
  // the test.
  EXPECT_TRUE(version.out.starts_with("pelko-import ")) << version.out;
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
  // Among other arguments they are unknown options, as ever.
  EXPECT_EQ(Import({"C", "--help", "S"}).status, kImportUsageStatus);
}

// The fortune directory names each file twice through its ".u8" links.
TEST(ImportMainTest, AFileNamedTwiceIsReadOnce) {
  TempDir dir;
  const std::string config = WriteConfig(dir, true);
  const std::string fortunes = dir.Write("fortunes", "One\n%\nTwo\n%\n");
  // The link's target is relative and resolves from the directory the link is in, not from the
  // current one.
  std::filesystem::create_symlink("fortunes", dir.Path("fortunes.u8"));
  std::filesystem::create_hard_link(fortunes, dir.Path("again"));
  // Four names for one file: its own, a symbolic link, a hard link and a path with a "." step.
  // They are matched by file identity, as comparing the names would not find them equal.
  const Outcome run = Import({config, fortunes, dir.Path("fortunes.u8"), dir.Path("again"),
                              dir.path().string() + "/./fortunes"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The 0 duplicates prove the point: a second reading would still add 2 phrases, but would count
  // its own 2 entries as duplicates.
  EXPECT_EQ(run.out, "Added 2 phrases; skipped 0 duplicates, 0 too long, 0 with the list full; " +
                         dir.Path("TAGS.TXT") + " holds 2 phrases.\n");
}

// Added are "Two lines" (a fortune's lines joined), "Third" and "Fourth". Duplicates are "old
// ONE", as case does not count, and "... two lines", which matches the entry from the source
// before it. The 300 characters are too long. One phrase held before and 3 added make 4.
TEST(ImportMainTest, AddsAcrossSourcesAndSaysWhatItDid) {
  TempDir dir;
  const std::string config = WriteConfig(dir, true);
  dir.Write("TAGS.TXT", "; mine\nOld one\n");
  const std::string fortunes = dir.Write("fortunes", "Two\nlines\n%\nold ONE\n%\n");
  // Passed over because "fortunes" stands beside it. Read as a list, its text would have been
  // added as one more phrase.
  dir.Write("fortunes.dat", "index");
  const std::string list = dir.Write("list.txt", "... two lines\n* Third\n");
  const Outcome run = Import({config, fortunes, dir.Path("fortunes.dat"), list, "-"},
                             std::string(300, 'x') + "\nFourth\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "Added 3 phrases; skipped 2 duplicates, 1 too long, 0 with the list full; " +
                         dir.Path("TAGS.TXT") + " holds 4 phrases.\n");
  EXPECT_EQ(dir.Read("TAGS.TXT"), "; mine\nOld one\nTwo lines\nThird\nFourth\n");
  // A second import adds nothing and writes nothing.
  const auto stamp = std::filesystem::last_write_time(dir.Path("TAGS.TXT"));
  // Standard input is left out here, so the too long entry is gone and the 4 entries of the two
  // files are all duplicates.
  const Outcome again = Import({config, fortunes, list});
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.out.starts_with("Added 0 phrases; skipped 4 duplicates, 0 too long"))
      << again.out;
  // An unchanged time shows that the file was not even rewritten with the same bytes.
  EXPECT_EQ(std::filesystem::last_write_time(dir.Path("TAGS.TXT")), stamp);
}

// Each takes the file's lock and adds onto the file as the other left it.
TEST(ImportMainTest, ImportsAtOnceKeepEachOthersPhrases) {
  TempDir dir;
  const std::string config = WriteConfig(dir, true);
  dir.Write("TAGS.TXT", "Kept\n");
  std::vector<std::string> lists;
  for (int i = 0; i < 4; ++i) {
    std::string list;
    // Run and phrase number make each line unique, so no phrase can be dropped as a duplicate of
    // another run's.
    for (int k = 0; k < 200; ++k)
      list += "Run " + std::to_string(i) + " phrase " + std::to_string(k) + "\n";
    lists.push_back(dir.Write("list" + std::to_string(i) + ".txt", list));
  }
  std::vector<std::thread> runs;
  // Starts at -1, a value no import returns, so an entry that was not set fails the comparison
  // below.
  std::vector<int> statuses(lists.size(), -1);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // The index is captured by value because the loop goes on while the thread runs. Each thread
    // writes its own element of a vector that is not resized, so no lock is needed.
    runs.emplace_back([&, i] { statuses[i] = Import({config, lists[i]}).status; });
  }
  // Statuses and file may be read only after the last run has ended.
  for (std::thread& run : runs) run.join();
  EXPECT_EQ(statuses, std::vector<int>(lists.size(), 0));
  const std::string now = dir.Read("TAGS.TXT");
  EXPECT_TRUE(now.starts_with("Kept\n"));
  // The first line and 4 times 200 make 801 lines. A run that wrote over another's result would
  // leave fewer.
  EXPECT_EQ(std::count(now.begin(), now.end(), '\n'), 1 + 4 * 200);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(now.find("Run " + std::to_string(i) + " phrase 199\n"), std::string::npos) << i;
  }
}

// A record that names its file without a directory, run from elsewhere:
// the file pelko reads, beside the record, gets the phrases.
TEST(ImportMainTest, ARelativeNameIsTheFileBesideTheRecord) {
  TempDir dir;
  // A bare file name, unlike the one WriteConfig stores, so the importer has to choose a directory
  // for it.
  config::ConfigRecord record = test_support::SampleRecord("TAGS.TXT");
  record.UnicodeOn = 1;
  const std::string config = dir.Write("conf/PELKO.PKO", test_support::RecordText(record));
  dir.Write("conf/TAGS.TXT", "Old one\n");
  const std::string list = dir.Write("list.txt", "New one\n");
  std::filesystem::create_directories(dir.Path("elsewhere"));
  const std::filesystem::path from = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path("elsewhere"));
  const Outcome run = Import({config, list});
  // Restored before the checks, because the current directory belongs to the whole process and dir
  // is removed at the end of the test.
  std::filesystem::current_path(from);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.Read("conf/TAGS.TXT"), "Old one\nNew one\n");
  // Nothing may be made in the directory the run was started from.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("elsewhere/TAGS.TXT")));
  EXPECT_NE(run.out.find(dir.Path("conf/TAGS.TXT") + " holds 2 phrases."), std::string::npos)
      << run.out;
}

TEST(ImportMainTest, AMissingFileIsMadeWithItsModesLineEnd) {
  for (const bool unicode : {true, false}) {
    TempDir dir;
    const std::string config = WriteConfig(dir, unicode);
    const std::string list = dir.Write("list.txt", "One\nTwo\n");
    const Outcome run = Import({config, list});
    EXPECT_EQ(run.status, 0) << run.err;
    // Exact bytes, since the line end is what differs: the same list gives LF in Unicode mode and
    // CRLF otherwise.
    EXPECT_EQ(dir.Read("TAGS.TXT"), unicode ? "One\nTwo\n" : "One\r\nTwo\r\n");
  }
}

TEST(ImportMainTest, ADryRunCountsTheSameAndWritesNothing) {
  TempDir dir;
  const std::string config = WriteConfig(dir, false);
  // "one" repeats "One" within the same source, so duplicates are also found among phrases that
  // are not in the file yet.
  const std::string list = dir.Write("list.txt", "One\nTwo\none\n");
  const Outcome dry = Import({"--dry-run", config, list});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path("TAGS.TXT")));
  const Outcome real = Import({config, list});
  // Holds because the dry run left no file behind: both runs plan from an empty one and count the
  // same.
  EXPECT_EQ(real.out, dry.out);
  EXPECT_TRUE(real.out.starts_with("Added 2 phrases; skipped 1 duplicate,")) << real.out;
  // Now the target exists, and the option comes after the configuration. The bytes must stay as
  // they are although the list has new phrases.
  dir.Write("TAGS.TXT", "Kept\r\n");
  EXPECT_EQ(Import({config, "--dry-run", list}).status, 0);
  EXPECT_EQ(dir.Read("TAGS.TXT"), "Kept\r\n");
}

TEST(ImportMainTest, WhatCannotBeReadIsNamedAndNothingIsWritten) {
  TempDir dir;
  const std::string config = WriteConfig(dir, true);
  dir.Write("TAGS.TXT", "Kept\n");
  // A good source named before the bad one. Its phrase has been read when the other fails, yet
  // must not reach the file.
  const std::string list = dir.Write("list.txt", "New\n");
  std::filesystem::create_directory(dir.Path("folder"));
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // A missing source, a directory in place of a source, and a missing configuration.
  const Case cases[] = {
      {{config, list, dir.Path("none.txt")}, dir.Path("none.txt") + ": "},
      {{config, list, dir.Path("folder")}, dir.Path("folder") + ": "},
      {{dir.Path("NONE.PKO"), list}, "NONE.PKO: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const Outcome run = Import(c.args);
    EXPECT_EQ(run.status, kImportFailedStatus);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("pelko-import: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // The first newline is the last character, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(dir.Read("TAGS.TXT"), "Kept\n");
  }
}

TEST(ImportMainTest, ATargetThatCannotBeReadIsNamed) {
  TempDir dir;
  const std::string config = WriteConfig(dir, true);
  // A directory under the target's name exists but cannot be read as a file, so it must not pass
  // for a missing file that the import may create.
  std::filesystem::create_directory(dir.Path("TAGS.TXT"));
  const std::string list = dir.Write("list.txt", "New\n");
  const Outcome run = Import({config, list});
  EXPECT_EQ(run.status, kImportFailedStatus);
  EXPECT_NE(run.err.find(dir.Path("TAGS.TXT")), std::string::npos) << run.err;
  // The failed run must not have replaced the directory with a file.
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("TAGS.TXT")));
}

// The sample record made without an argument names no tag-phrase file. The importer stops there,
// before it reads a source, so the good list plays no part in the failure.
TEST(ImportMainTest, AConfigurationWithoutATagPhraseFile) {
  TempDir dir;
  const std::string config =
      dir.Write("EMPTY.PKO", test_support::RecordText(test_support::SampleRecord()));
  const std::string list = dir.Write("list.txt", "New\n");
  const Outcome run = Import({config, list});
  EXPECT_EQ(run.status, kImportFailedStatus);
  EXPECT_EQ(run.err, "pelko-import: " + config + ": names no tag-phrase file\n");
}

}  // namespace
}  // namespace pelko::importer
