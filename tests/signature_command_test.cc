// pelko as a reader's signature command: option A without a terminal (in a
// session of its own, standard input from /dev/null), the reply named "-"
// for standard output, and the ways such a run would have had to wait for a
// key: several configuration files, a tag-phrase too large for the border.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_record.h"
#include "support/examples.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
using test_support::Outcome;
using test_support::RunPelko;
using test_support::TempDir;

const std::string kSourceDir = PELKO_SOURCE_DIR;
constexpr bool kDetached = true;

// The shipped Unicode-mode files, copied into dir.
void CopyExamples(const TempDir& dir) {
  test_support::CopyExamples(dir, {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG"});
}

std::vector<std::string> StateFiles(const TempDir& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing .state directory gives an empty range instead of an exception,
  // so a run that kept no state yields an empty list.
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path(".state"), ec)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  return names;
}

// Runs the same options twice, once to "-" and once to an empty file, and requires identical
// bytes. The file run serves as the reference, so the test does not depend on which signature text
// the examples give.
TEST(SignatureCommand, WritesToStandardOutputWhatAnEmptyReplyGets) {
  for (const char* options : {"A", "sa"}) {
    SCOPED_TRACE(options);
    // Each run gets its own fresh directory: a run advances the record, so a second one in the
    // same place would start from another phrase.
    TempDir to_output;
    TempDir to_file;
    CopyExamples(to_output);
    CopyExamples(to_file);
    to_file.Write("reply", "");
    Outcome printed = RunPelko(to_output, {"-", "PELKO.PKO", options}, kDetached);
    Outcome appended = RunPelko(to_file, {"reply", "PELKO.PKO", options}, kDetached);
    ASSERT_TRUE(printed.exited && appended.exited);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(appended.err, "");
    ASSERT_TRUE(printed.out.starts_with("-- \n")) << printed.out;
    EXPECT_EQ(printed.out, to_file.Read("reply"));
    EXPECT_EQ(appended.out, "");
    // The dash must be taken as standard output and not create a file of that name.
    EXPECT_FALSE(fs::exists(to_output.Path("-")));
    // What any run keeps: the record with the next phrase, the recent picks.
    EXPECT_EQ(to_output.Read("PELKO.PKO").size(), 448u);
    EXPECT_NE(to_output.Read("PELKO.PKO"),
              TempDir::ReadFileBytes(kSourceDir + "/examples/PELKO.PKO"));
    EXPECT_EQ(StateFiles(to_output).size(), 1u);
  }
}

// A record of plain borders, 60 columns wide: a phrase of 40 words does not
// fit its tag-phrase area.
class TooLarge : public ::testing::Test {
 protected:
  // Writes one phrase per line and makes current the phrase to be tried first, counted from 1:
  // with 2, the second entry of phrases is the one reported as "tag-phrase 2".
  void Prepare(const std::vector<std::string>& phrases, uint16_t current) {
    std::string file;
    for (const std::string& phrase : phrases) file += phrase + "\n";
    config::ConfigRecord record = test_support::SampleRecord(dir_.Write("PHRASES.TAG", file));
    record.SigFile.Assign(dir_.Write("SIG.TXT", "Mira Example\n"));
    record.UnicodeOn = 1;
    record.BorderWidth = 60;
    record.PhraseNumber = current;
    // The exact bytes are kept so that a test can show afterwards that the record was not
    // rewritten.
    record_ = test_support::RecordText(record);
    dir_.Write("MAIL.PKO", record_);
    dir_.Write("reply", kReply);
  }

  // Forty times five characters, 200 in all, including a blank at the end.
  static std::string Words() {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    return words;
  }
  static constexpr std::string_view kReply = "Answer.\n";

  TempDir dir_;
  std::string record_;
};

TEST_F(TooLarge, WithoutATerminalAnotherPhraseIsSigned) {
  Prepare({"Short one.", Words(), "Short two."}, 2);
  Outcome run = RunPelko(dir_, {"reply", "MAIL.PKO", "sa"}, kDetached);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  // The oversized phrase is reported on standard error, yet the run ends with status 0, because
  // another phrase could be signed.
  EXPECT_EQ(run.err,
            "pelko: tag-phrase 2: WARNING! This Tag-Phrase is too large for the borders\n");
  const std::string reply = dir_.Read("reply");
  ASSERT_TRUE(reply.starts_with(std::string(kReply) + "-- \n")) << reply;
  // Either short phrase is accepted, since the test does not fix which one replaces the phrase
  // that was too large.
  EXPECT_TRUE(reply.find("Short one.") != std::string::npos ||
              reply.find("Short two.") != std::string::npos)
      << reply;
  EXPECT_EQ(reply.find("word word"), std::string::npos) << reply;
}

TEST_F(TooLarge, WithoutATerminalNoneFittingWritesNothing) {
  Prepare({Words(), Words() + "more"}, 1);
  // Both rounds share one directory. That works because a refused run has to leave the reply, the
  // record and the state as they were, which the last three checks confirm each time.
  for (const char* reply : {"reply", "-"}) {
    SCOPED_TRACE(reply);
    Outcome run = RunPelko(dir_, {reply, "MAIL.PKO", "sa"}, kDetached);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The warning appears once, for the current phrase, although the second phrase is too large as
    // well; the closing line covers them all.
    EXPECT_EQ(run.err,
              "pelko: tag-phrase 1: WARNING! This Tag-Phrase is too large for the borders\n"
              "pelko: no tag-phrase fits the border: nothing was signed\n");
    EXPECT_EQ(dir_.Read("reply"), kReply);
    EXPECT_EQ(dir_.Read("MAIL.PKO"), record_);
    EXPECT_TRUE(StateFiles(dir_).empty());
  }
}

TEST(SignatureCommand, SeveralConfigurationFilesWithoutATerminalAskForOne) {
  TempDir dir;
  CopyExamples(dir);
  // A second matching file makes the choice ambiguous. Being an exact copy, it also allows the
  // last check below: had the run advanced one of the records, the two would differ.
  fs::copy_file(dir.Path("PELKO.PKO"), dir.Path("NEWS.PKO"));
  dir.Write("reply", "Answer.\n");
  for (const char* reply : {"reply", "-"}) {
    SCOPED_TRACE(reply);
    Outcome run = RunPelko(dir, {reply, dir.Path(""), "a"}, kDetached);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "pelko: several configuration files found for " + dir.Path("") +
                           ": name one, with option S\n");
    EXPECT_EQ(dir.Read("reply"), "Answer.\n");
    EXPECT_EQ(dir.Read("PELKO.PKO"), dir.Read("NEWS.PKO"));
  }
}

// With option S the name was a pattern: the line says which names it matched.
TEST(SignatureCommand, APatternThatMatchesSeveralFilesSaysWhichItMatched) {
  TempDir dir;
  CopyExamples(dir);
  fs::copy_file(dir.Path("PELKO.PKO"), dir.Path("NEWS.PKO"));
  Outcome run = RunPelko(dir, {"-", dir.Path("*.PKO"), "SA"}, kDetached);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const bool pelko_first = run.err.find("PELKO.PKO, NEWS.PKO") != std::string::npos;
  EXPECT_EQ(run.err, "pelko: several configuration files found for " + dir.Path("*.PKO") + ": " +
                         (pelko_first ? "PELKO.PKO, NEWS.PKO" : "NEWS.PKO, PELKO.PKO") +
                         " match; name one of them\n");
}

// A block that could not be written to standard output (a full device, or
// standard output closed) reached nobody: its pick is not spent, the record
// and the random pick's memory stay as they were.
TEST(SignatureCommand, ABlockThatWasNotDeliveredSpendsNoPick) {
  for (const char* redirect : {">/dev/full", ">&-"}) {
    SCOPED_TRACE(redirect);
    TempDir dir;
    CopyExamples(dir);
    const std::string record = dir.Read("PELKO.PKO");
    const std::string command =
        "cd " + test_support::ShellQuoted(dir.path().string()) +
        " && XDG_STATE_HOME=" + test_support::ShellQuoted(dir.Path(".state")) + " " +
        test_support::ShellQuoted(std::string(PELKO_BINARY_DIR) + "/pelko") +
        " - PELKO.PKO SA </dev/null 2>err " + redirect + "; echo $?";
    const test_support::CommandResult run =
        test_support::RunCommand("setsid sh -c " + test_support::ShellQuoted(command));
    EXPECT_EQ(run.output, "1\n");
    EXPECT_NE(dir.Read("err").find("pelko: standard output: "), std::string::npos)
        << dir.Read("err");
    EXPECT_EQ(dir.Read("PELKO.PKO"), record);
    EXPECT_TRUE(StateFiles(dir).empty());
  }
}

// Without option A the screen is drawn on the controlling terminal, so that
// standard output may be a pipe; the view shows an empty reply.
// The headers of --header choose the record through the rules file, and
// standard output is still known for the reply when --header comes first.
TEST(SignatureCommand, AHeaderBeforeTheReplyChoosesTheRecordWithoutTheList) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  CopyExamples(dir);
  fs::copy_file(dir.Path("PELKO.PKO"), dir.Path("NEWS.PKO"));
  dir.Write("pelko.rules", "Newsgroups  de.*  NEWS.PKO\n");
  test_support::TmuxOptions options;
  options.directory = dir.path().string();
  options.command = test_support::ShellQuoted(std::string(PELKO_BINARY_DIR) + "/pelko") +
                    " --header 'Newsgroups: de.test' - ./ | cat > block; echo EXIT=$?; sleep 60";
  test_support::Tmux pane(options);
  ASSERT_TRUE(pane.WaitForText("F10-Done")) << pane.Capture();
  EXPECT_EQ(pane.Capture().find("Choose a configuration file"), std::string::npos);
  pane.SendKeys("F3");
  ASSERT_TRUE(pane.WaitForText("Record NEWS.PKO, by pelko.rules line 1")) << pane.Capture();
  pane.SendKeys("Escape");
  ASSERT_TRUE(pane.WaitForText("F10-Done")) << pane.Capture();
  pane.SendKeys("F10");
  ASSERT_TRUE(pane.WaitForText("EXIT=0")) << pane.Capture();
  const std::string block = dir.Read("block");
  EXPECT_TRUE(block.starts_with("-- \n")) << block;
  EXPECT_EQ(dir.Read("NEWS.PKO").size(), 448u);
  EXPECT_NE(dir.Read("NEWS.PKO"), dir.Read("PELKO.PKO")) << "the run stored the chosen record";
}

// Without option A the screen is drawn on the controlling terminal, so that
// standard output may be a pipe; the view shows an empty reply.
TEST(SignatureCommand, TheScreenOfAReplyToStandardOutputIsOnTheTerminal) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  CopyExamples(dir);
  test_support::TmuxOptions options;
  options.directory = dir.path().string();
  // Standard output goes into a pipe while the pane remains the controlling terminal. After a
  // pipeline $? is the status of cat, so EXIT=0 tells that block has been written in full and can
  // be read.
  options.command = test_support::ShellQuoted(std::string(PELKO_BINARY_DIR) + "/pelko") +
                    " - PELKO.PKO s | cat > block; echo EXIT=$?; sleep 60";
  test_support::Tmux pane(options);
  ASSERT_TRUE(pane.WaitForText("F10-Done")) << pane.Capture();
  pane.SendKeys("F3");
  // The view names the reply as it was given on the command line, here the dash.
  ASSERT_TRUE(pane.WaitForText("Head of -")) << pane.Capture();
  pane.SendKeys("Escape");
  ASSERT_TRUE(pane.WaitForText("F10-Done")) << pane.Capture();
  pane.SendKeys("F10");
  ASSERT_TRUE(pane.WaitForText("EXIT=0")) << pane.Capture();
  const std::string block = dir.Read("block");
  EXPECT_TRUE(block.starts_with("-- \n")) << block;
  EXPECT_NE(block.find("Signed, sealed, and only slightly witty.\n"), std::string::npos) << block;
}

}  // namespace
}  // namespace pelko
