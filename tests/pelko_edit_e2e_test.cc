// pelko-edit as the mail and news readers run it: their editor command lines
// through sh inside tmux, an editor that takes arguments of its own, a reply
// whose name holds blanks, the configuration named as a file and as a
// directory, an editor that changes nothing, and a pelko that fails before
// its screen.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "config/config_record.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
using test_support::RunCommand;
using test_support::ShellQuoted;
using test_support::TempDir;
using test_support::Tmux;

const std::string kSourceDir = PELKO_SOURCE_DIR;
const std::string kBinaryDir = PELKO_BINARY_DIR;

const std::string kQuoted = "On Monday, Ann wrote:\n> Lunch on Friday?\n";
const std::string kAnswer = "Friday it is.";
const std::string kPhrase = "Lunch is on me.";
const std::string kSigLine = "Mira Example";

// A reader's world: bin/ holds pelko-edit beside pelko, as an install does;
// conf/ two configuration records (so that a directory shows the chooser);
// an editor stand-in that writes its arguments to a file, one per line, and
// appends the text after --say to its last argument.
class ReaderWorld {
 public:
  ReaderWorld() {
    fs::create_directories(dir_.path() / "bin");
    fs::create_symlink(kSourceDir + "/contrib/pelko-edit", dir_.path() / "bin" / "pelko-edit");
    fs::create_symlink(kBinaryDir + "/pelko", dir_.path() / "bin" / "pelko");
    const std::string sig = dir_.Write("sig.txt", kSigLine + "\r\n");
    const std::string phrases = dir_.Write("phrases.txt", kPhrase + "\r\n");
    config::ConfigRecord record = test_support::SampleRecord(phrases);
    record.SigFile.Assign(sig);
    dir_.Write("conf/MAIL.PKO", test_support::RecordText(record));
    dir_.Write("conf/NEWS.PKO", test_support::RecordText(record));
    editor_ = dir_.Write("stand-in editor",
                         "#!/bin/sh\n"
                         "for a; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n"
                         "for f; do :; done\n"
                         "[ \"$1\" = --say ] && printf '%s\\n' \"$2\" >> \"$f\"\n"
                         "exit 0\n");
    fs::permissions(editor_, fs::perms::owner_all);
    fs::create_directories(dir_.path() / "mail");
  }

  const TempDir& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  // The editor variable's value: the stand-in with options of its own.
  std::string Editor() const { return ShellQuoted(editor_) + " --say " + ShellQuoted(kAnswer); }
  std::vector<std::string> EditorArguments() const {
    std::vector<std::string> lines;
    std::string text = dir_.Read("args");
    for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
         from = end + 1) {
      lines.push_back(text.substr(from, end - from));
    }
    return lines;
  }

  // An 80 x 25 session running what the reader runs, from mail/, with the
  // variables given and bin/ first on the PATH; it shows EXIT=status after.
  test_support::TmuxOptions Session(const std::string& variables,
                                    const std::string& reader_line) const {
    test_support::TmuxOptions options;
    options.command = "cd " + ShellQuoted(Path("mail")) + " && env " + variables +
                      " PATH=" + ShellQuoted(Path("bin")) + ":\"$PATH\" sh -c " +
                      ShellQuoted(reader_line) + "; echo EXIT=$?; sleep 60";
    return options;
  }

 private:
  TempDir dir_;
  std::string editor_;
};

std::string Appended(const std::string& before, const std::string& after) {
  return after.starts_with(before) ? after.substr(before.size()) : "";
}

TEST(PelkoEdit, SignsWhatEachReaderHandsIt) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  const std::string spaced = world.Path("mail/reply to ann");
  const std::string plain = world.Path("mail/.article");
  const std::string conf_file = world.Path("conf/MAIL.PKO");
  const std::string conf_dir = world.Path("conf");  // no trailing slash
  const struct Case {
    const char* reader;
    std::string reply;
    std::string variables;    // as the user's environment or the reader line sets them
    std::string reader_line;  // the editor command as the reader runs it
    std::vector<std::string> editor_arguments;  // after the stand-in's own
    bool chooser;                               // the configuration is a directory
  } kCases[] = {
      // mutt appends the file name, quoted, and runs the line through sh;
      // variables may go in front.
      {"mutt",
       spaced,
       "VISUAL=" + ShellQuoted(world.Editor()),
       "PELKO_CONFIG=" + ShellQuoted(conf_file) + " pelko-edit " + ShellQuoted(spaced),
       {spaced},
       false},
      // slrn: editor_command "pelko-edit '%s'".
      {"slrn",
       spaced,
       "VISUAL=" + ShellQuoted(world.Editor()) + " PELKO_CONFIG=" + ShellQuoted(conf_dir),
       "pelko-edit '" + spaced + "'",
       {spaced},
       true},
      // tin: editor_format=pelko-edit +%N %F; the editor from EDITOR.
      {"tin",
       plain,
       "-u VISUAL EDITOR=" + ShellQuoted(world.Editor()) +
           " PELKO_CONFIG=" + ShellQuoted(conf_file),
       "pelko-edit +3 " + plain,
       {"+3", plain},
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reader);
    world.dir().Write(fs::path(c.reply).lexically_relative(world.dir().path()).string(), kQuoted);
    {
      Tmux reader(world.Session(c.variables, c.reader_line));
      if (c.chooser) {
        ASSERT_TRUE(reader.WaitForText("Choose a configuration file")) << reader.Capture();
        reader.SendKeys("Enter");
      }
      ASSERT_TRUE(reader.WaitForText("F10-Done")) << reader.Capture();
      EXPECT_EQ(reader.Capture().find("Choose a configuration file"), std::string::npos);
      reader.SendKeys("F10");
      ASSERT_TRUE(reader.WaitForText("EXIT=")) << reader.Capture();
      EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
    }
    std::vector<std::string> expected = {"--say", kAnswer};
    expected.insert(expected.end(), c.editor_arguments.begin(), c.editor_arguments.end());
    EXPECT_EQ(world.EditorArguments(), expected);
    const std::string block = Appended(kQuoted + kAnswer + "\n", TempDir::ReadFileBytes(c.reply));
    EXPECT_NE(block.find(kPhrase), std::string::npos) << TempDir::ReadFileBytes(c.reply);
    EXPECT_NE(block.find(kSigLine), std::string::npos) << TempDir::ReadFileBytes(c.reply);
  }
}

// What a mail reader does with the shipped files (Unicode mode): the editor
// writes a UTF-8 answer with LF, F10 signs, and the block follows in UTF-8
// with LF under the separator that readers recognise.
TEST(PelkoEdit, SignsAUtf8ReplyWithTheShippedFiles) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  for (const char* name : {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG"}) {
    fs::copy_file(kSourceDir + "/examples/" + name, world.Path("mail/") + name);
  }
  const std::string quoted = "Zo\u00EB wrote:\n> \u00C7a va\u2009?\n";
  const std::string answer =
      "Tr\u00E8s bien \u2014 \u0434\u043E \u0432\u0441\u0442\u0440\u0435\u0447\u0438 \u65E5\u672C";
  const std::string reply = world.dir().Write("mail/reply", quoted);
  const std::string editor = world.dir().Write("utf-8 editor",
                                               "#!/bin/sh\nfor f; do :; done\n"
                                               "printf '%s\\n' " +
                                                   ShellQuoted(answer) + " >> \"$f\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  {
    Tmux reader(
        world.Session("VISUAL=" + ShellQuoted(ShellQuoted(editor)) + " PELKO_CONFIG=PELKO.PKO",
                      "pelko-edit " + ShellQuoted(reply)));
    ASSERT_TRUE(reader.WaitForText("F10-Done")) << reader.Capture();
    reader.SendKeys("F10");
    ASSERT_TRUE(reader.WaitForText("EXIT=")) << reader.Capture();
    EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
  }
  const std::string after = TempDir::ReadFileBytes(reply);
  const std::string written = quoted + answer + "\n";
  ASSERT_TRUE(after.starts_with(written)) << after;
  const std::string block = after.substr(written.size());
  ASSERT_TRUE(block.starts_with("-- \n")) << block;
  EXPECT_EQ(block.find('\r'), std::string::npos) << block;
  EXPECT_TRUE(block.ends_with("\n")) << block;
  EXPECT_EQ(ToUtf8(SplitGlyphs(block, InvalidByte::kReplacement)),
            ToUtf8(SplitGlyphs(block, InvalidByte::kCp437)))
      << "valid UTF-8:\n"
      << block;
  EXPECT_EQ(block.find(" \n", 3), std::string::npos) << "no trailing blanks:\n" << block;
  // The shipped frame, drawn in Unicode.
  EXPECT_NE(block.find("\n\u250C\u2500"), std::string::npos) << block;
  EXPECT_NE(block.find("Signed, sealed, and only slightly witty.\n"), std::string::npos) << block;
}

TEST(PelkoEdit, AnEditorThatChangesNothingSignsNothing) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  const std::string reply = world.dir().Write("mail/reply to ann", kQuoted);
  // touch changes the time, not the bytes; option A would sign at once were
  // pelko run.
  Tmux reader(world.Session(
      "VISUAL=touch PELKO_OPTIONS=-a PELKO_CONFIG=" + ShellQuoted(world.Path("conf/MAIL.PKO")),
      "pelko-edit " + ShellQuoted(reply)));
  ASSERT_TRUE(reader.WaitForText("EXIT=")) << reader.Capture();
  EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
  EXPECT_EQ(TempDir::ReadFileBytes(reply), kQuoted);
}

TEST(PelkoEdit, AMissingConfigurationStaysOnScreenUntilEnter) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  fs::create_directories(world.Path("empty"));
  const struct Case {
    const char* what;
    std::string config;
    std::string shown;  // what the reason names
  } kCases[] = {
      {"a file", world.Path("conf/NONE.PKO"), world.Path("conf/NONE.PKO")},
      {"a directory", world.Path("empty"), world.Path("empty") + "/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string reply = world.dir().Write("mail/reply to ann", kQuoted);
    Tmux reader(world.Session(
        "VISUAL=" + ShellQuoted(world.Editor()) + " PELKO_CONFIG=" + ShellQuoted(c.config),
        "pelko-edit " + ShellQuoted(reply)));
    const std::string reason = "pelko: no configuration file found: " + c.shown;
    ASSERT_TRUE(reader.WaitForText("Press Enter")) << reader.Capture();
    const std::string screen = reader.Capture();
    EXPECT_NE(screen.find("File(s) not found!"), std::string::npos) << screen;
    EXPECT_NE(screen.find(reason), std::string::npos) << screen;
    EXPECT_NE(screen.find("pelko ended with status 2"), std::string::npos) << screen;
    EXPECT_FALSE(reader.WaitForText("EXIT=", true, std::chrono::milliseconds(300)));
    reader.SendKeys("Enter");
    EXPECT_TRUE(reader.WaitForText("EXIT=2")) << reader.Capture();
    EXPECT_EQ(TempDir::ReadFileBytes(reply), kQuoted + kAnswer + "\n");
  }
}

// The line pelko-edit shows: standard output keeps what it always had.
TEST(PelkoEdit, PelkoTellsAMissingConfigurationOnBothStreams) {
  TempDir dir;
  test_support::Outcome run =
      test_support::RunProgram(kBinaryDir + "/pelko", dir, {"reply.txt", "NONE.PKO", "s"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "File(s) not found!\n");
  EXPECT_EQ(run.err, "pelko: no configuration file found: NONE.PKO\n");
}

TEST(PelkoEdit, WithoutATerminalTheReasonIsNotWaitedOn) {
  ReaderWorld world;
  const std::string reply = world.dir().Write("mail/reply", kQuoted);
  test_support::CommandResult run = RunCommand(
      "env VISUAL=" + ShellQuoted(world.Editor()) +
      " PELKO_CONFIG=" + ShellQuoted(world.Path("conf/NONE.PKO")) + " " +
      ShellQuoted(world.Path("bin/pelko-edit")) + " " + ShellQuoted(reply) + " </dev/null 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("File(s) not found!\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("pelko: no configuration file found: " + world.Path("conf/NONE.PKO")),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Press Enter"), std::string::npos) << run.output;
}

TEST(PelkoEdit, AFailingEditorEndsItWithItsStatus) {
  ReaderWorld world;
  const std::string reply = world.dir().Write("mail/reply", kQuoted);
  test_support::CommandResult run = RunCommand(
      "env VISUAL='exit 7;' PELKO_OPTIONS=-a PELKO_CONFIG=" +
      ShellQuoted(world.Path("conf/MAIL.PKO")) + " " + ShellQuoted(world.Path("bin/pelko-edit")) +
      " " + ShellQuoted(reply) + " </dev/null 2>&1");
  EXPECT_EQ(run.status, 7) << run.output;
  EXPECT_EQ(TempDir::ReadFileBytes(reply), kQuoted);
}

}  // namespace
}  // namespace pelko
