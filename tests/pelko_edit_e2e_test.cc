// pelko-edit as the mail and news readers run it: their editor command lines
// through sh inside tmux, an editor that takes arguments of its own, replies
// with every kind of name, the configuration named as a file and as a
// directory, an editor that writes, empties, deletes or changes nothing, a
// reply edited again after it was signed, a forward with someone else's
// signature, a pelko that fails before its screen and the keys pressed at
// the line that waits, and no place for the reply's copy.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "base/version.h"
#include "config/config_record.h"
#include "sig/tag_line.h"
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
// does to its last argument what its first says: --say TEXT appends a line,
// --top TEXT puts one first, --empty and --blank leave it empty or with
// blank lines only, --delete removes it; anything else changes nothing.
// state/ is where pelko remembers its blocks.
class ReaderWorld {
 public:
  ReaderWorld() {
    fs::create_directories(dir_.path() / "bin");
    fs::create_symlink(kBinaryDir + "/pelko-edit", dir_.path() / "bin" / "pelko-edit");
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
                         "case $1 in\n"
                         "  --say) printf '%s\\n' \"$2\" >> \"$f\" ;;\n"
                         "  --top) { printf '%s\\n' \"$2\"; cat -- \"$f\"; } > \"$f.new\" &&\n"
                         "         mv -- \"$f.new\" \"$f\" ;;\n"
                         "  --empty) : > \"$f\" ;;\n"
                         "  --blank) printf '\\n \\t\\n\\r\\n' > \"$f\" ;;\n"
                         "  --delete) rm -f -- \"$f\" ;;\n"
                         "esac\n"
                         "exit 0\n");
    fs::permissions(editor_, fs::perms::owner_all);
    fs::create_directories(dir_.path() / "mail");
  }

  const TempDir& dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  // The editor variable's value: the stand-in with options of its own.
  std::string Editor(const std::string& action = "--say", const std::string& text = kAnswer) const {
    return ShellQuoted(editor_) + " " + action + " " + ShellQuoted(text);
  }
  std::vector<std::string> EditorArguments() const {
    std::vector<std::string> lines;
    std::string text = dir_.Read("args");
    for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
         from = end + 1) {
      lines.push_back(text.substr(from, end - from));
    }
    return lines;
  }

  // pelko-edit run from mail/ as a reader without a terminal runs it:
  // standard input from /dev/null, standard error with standard output.
  test_support::CommandResult Edit(const std::string& variables,
                                   const std::string& arguments) const {
    return RunCommand("cd " + ShellQuoted(Path("mail")) + " && env " + variables + " " +
                      StateHome() + " " + ShellQuoted(Path("bin/pelko-edit")) + " " + arguments +
                      " </dev/null 2>&1");
  }

  // An 80 x 25 session running what the reader runs, from mail/, with the
  // variables given and bin/ first on the PATH; it shows EXIT=status after.
  test_support::TmuxOptions Session(const std::string& variables,
                                    const std::string& reader_line) const {
    test_support::TmuxOptions options;
    options.command = "cd " + ShellQuoted(Path("mail")) + " && env " + variables + " " +
                      StateHome() + " PATH=" + ShellQuoted(Path("bin")) + ":\"$PATH\" sh -c " +
                      ShellQuoted(reader_line) + "; echo EXIT=$?; sleep 60";
    return options;
  }

  std::string StateHome() const { return "XDG_STATE_HOME=" + ShellQuoted(Path("state")); }

 private:
  TempDir dir_;
  std::string editor_;
};

std::string Appended(const std::string& before, const std::string& after) {
  return after.starts_with(before) ? after.substr(before.size()) : "";
}

// How often the reply holds the line.
int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    ++n;
  }
  return n;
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
    // The reply is the user's work: a reader that sees a failure may drop it.
    EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
    EXPECT_EQ(TempDir::ReadFileBytes(reply), kQuoted + kAnswer + "\n");
  }
}

// Alpine asks whether to use the file (No by default) and tin drops the
// follow-up when the editor command fails: once the editor saved the reply,
// no key at the line that waits changes the status from 0, not even that of
// the shell the reader runs pelko-edit in (alpine's sh -c, which stays
// between them). Without a keyboard (standard input not a terminal) the
// line stays for a pause.
TEST(PelkoEdit, NoKeyAtTheLineThatWaitsCostsTheReply) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  const struct Case {
    const char* what;
    const char* keys;   // at the line
    const char* input;  // pelko-edit's standard input
  } kCases[] = {
      {"Enter", "Enter", ""},
      {"Ctrl-C", "C-c", ""},
      {"Ctrl-\\", "C-\\\\", ""},
      {"Ctrl-D", "C-d", ""},
      {"no keyboard", "", " </dev/null"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string reply = world.dir().Write("mail/reply", kQuoted);
    // The reader outlives a signal (a trap resets to the default in its
    // children); its sh -c does not.
    test_support::TmuxOptions session;
    session.command =
        "trap : INT QUIT; cd " + ShellQuoted(world.Path("mail")) + " && env " + world.StateHome() +
        " VISUAL=" + ShellQuoted(world.Editor()) +
        " PELKO_CONFIG=" + ShellQuoted(world.Path("conf/NONE.PKO")) + " sh -c " +
        ShellQuoted(ShellQuoted(world.Path("bin/pelko-edit")) + " reply" + c.input + "; exit $?") +
        "; echo EXIT=$?; sleep 60";
    Tmux reader(session);
    ASSERT_TRUE(reader.WaitForText("pelko ended with status 2")) << reader.Capture();
    EXPECT_FALSE(reader.WaitForText("EXIT=", true, std::chrono::milliseconds(300)));
    if (*c.keys != '\0') reader.SendKeys(c.keys);
    EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
    EXPECT_EQ(TempDir::ReadFileBytes(reply), kQuoted + kAnswer + "\n");
  }
}

// What the user sees again on a re-edit that changed nothing (the phrase
// may be the reason for it): Esc keeps the old block byte for byte; a new
// layout signed takes the old block's place.
TEST(PelkoEdit, AReEditShowsTheScreenAgain) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  const std::string reply = world.dir().Write("mail/reply", kQuoted);
  const std::string config = " PELKO_CONFIG=" + ShellQuoted(world.Path("conf/MAIL.PKO"));
  // Each key once the text after it is on the screen.
  const auto run = [&](const std::string& editor,
                       const std::vector<std::pair<std::string, std::string>>& keys) {
    Tmux reader(world.Session("VISUAL=" + ShellQuoted(editor) + config, "pelko-edit reply"));
    ASSERT_TRUE(reader.WaitForText("F10-Done")) << reader.Capture();
    for (const auto& [key, shown] : keys) {
      reader.SendKeys(key);
      ASSERT_TRUE(reader.WaitForText(shown)) << reader.Capture();
    }
    EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
  };
  run(world.Editor(), {{"F10", "EXIT="}});
  const std::string signed_once = TempDir::ReadFileBytes(reply);
  const std::string block = Appended(kQuoted + kAnswer + "\n", signed_once);
  ASSERT_NE(block.find(kPhrase), std::string::npos) << signed_once;

  run(world.Editor("--keep"), {{"Escape", "exit without adding"}, {"y", "EXIT="}});
  EXPECT_EQ(TempDir::ReadFileBytes(reply), signed_once);

  // F8: the phrase aligned anew, so the block differs.
  run(world.Editor("--keep"), {{"F8", "F10-Done"}, {"F10", "EXIT="}});
  const std::string after = TempDir::ReadFileBytes(reply);
  const std::string new_block = Appended(kQuoted + kAnswer + "\n", after);
  EXPECT_NE(new_block, block);
  EXPECT_TRUE(new_block.starts_with("--\r\n")) << after;
  EXPECT_EQ(Count(after, kPhrase), 1) << after;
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
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(TempDir::ReadFileBytes(reply), kQuoted + kAnswer + "\n");
  EXPECT_NE(run.output.find("File(s) not found!\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("pelko: no configuration file found: " + world.Path("conf/NONE.PKO")),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Press Enter"), std::string::npos) << run.output;
}

// Ctrl-C is a key of editors such as vi: an editor that takes it and saves
// the reply has the reply signed.
TEST(PelkoEdit, CtrlCBelongsToTheEditor) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ReaderWorld world;
  const std::string variables =
      "PELKO_OPTIONS=-a PELKO_CONFIG=" + ShellQuoted(world.Path("conf/MAIL.PKO"));
  const std::string taking = world.dir().Write("taking editor",
                                               "#!/bin/sh\ntrap 'echo TOOK-CTRL-C' INT\n"
                                               "for f; do :; done\necho EDITING\nread _\n"
                                               "until [ -e \"$f.go\" ]; do read _; done\n"
                                               "echo " +
                                                   ShellQuoted(kAnswer) + " >> \"$f\"\n");
  fs::permissions(taking, fs::perms::owner_all);
  {
    const std::string reply = world.dir().Write("mail/reply", kQuoted);
    // Run straight from a shell that outlives the Ctrl-C (a trap resets to
    // the default in its children), without sh's own wrapper around it.
    test_support::TmuxOptions session;
    session.command = "trap : INT; cd " + ShellQuoted(world.Path("mail")) + " && env " +
                      world.StateHome() + " VISUAL=" + ShellQuoted(ShellQuoted(taking)) + " " +
                      variables + " PATH=" + ShellQuoted(world.Path("bin")) +
                      ":\"$PATH\" pelko-edit " + ShellQuoted(reply) + "; echo EXIT=$?; sleep 60";
    Tmux reader(session);
    ASSERT_TRUE(reader.WaitForText("EDITING")) << reader.Capture();
    reader.SendKeys("C-c");
    ASSERT_TRUE(reader.WaitForText("TOOK-CTRL-C")) << reader.Capture();
    world.dir().Write("mail/reply.go", "");
    reader.SendKeys("Enter");
    ASSERT_TRUE(reader.WaitForText("EXIT=")) << reader.Capture();
    EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
    EXPECT_NE(Appended(kQuoted + kAnswer + "\n", TempDir::ReadFileBytes(reply)).find(kPhrase),
              std::string::npos)
        << TempDir::ReadFileBytes(reply);
  }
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

// Every name a reader may hand over, each as the last argument, and what
// each editor action leaves: signed after a line was written; missing,
// empty, only blank lines or unchanged, left exactly as the editor left it,
// with nothing else made in the directory. Names starting with "-" come
// after another argument, as tin gives them: alone they are options.
TEST(PelkoEdit, EveryReplyNameAndEveryEditorAction) {
  ReaderWorld world;
  const std::string variables =
      "PELKO_OPTIONS=-a PELKO_CONFIG=" + ShellQuoted(world.Path("conf/MAIL.PKO"));
  const struct Name {
    std::string name;         // in mail/
    std::string before = "";  // the arguments in front of it
  } kNames[] = {
      {"reply"},           {"x=y.txt"},  // awk would take it for an assignment
      {"reply to ann"},    {"it's \"quoted\""}, {"two\nlines"}, {"-"},
      {"-lead.txt", "+1"}, {"--", "+1"},
  };
  const struct Action {
    const char* what;
    std::string editor;  // the stand-in's action
    bool signs;
    std::optional<std::string> after;  // the reply's bytes when not signed; none: gone
  } kActions[] = {
      {"write a line", "--say", true, {}},
      {"empty it", "--empty", false, ""},
      {"only blank lines", "--blank", false, "\n \t\n\r\n"},
      {"delete it", "--delete", false, std::nullopt},
      {"change nothing", "--keep", false, kQuoted},
  };
  for (const Name& n : kNames) {
    for (const Action& a : kActions) {
      SCOPED_TRACE(ShellQuoted(n.name) + ": " + a.what);
      fs::remove_all(world.Path("mail"));
      const std::string reply = world.dir().Write("mail/" + n.name, kQuoted);
      test_support::CommandResult run =
          world.Edit("VISUAL=" + ShellQuoted(world.Editor(a.editor)) + " " + variables,
                     n.before + " " + ShellQuoted(n.name));
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.output, "");
      std::vector<std::string> made;
      for (const auto& entry : fs::directory_iterator(world.Path("mail"))) {
        made.push_back(entry.path().filename().string());
      }
      const bool kept = a.signs || a.after.has_value();
      EXPECT_EQ(made, kept ? std::vector<std::string>{n.name} : std::vector<std::string>{});
      if (!kept) continue;
      const std::string after = TempDir::ReadFileBytes(reply);
      if (a.signs) {
        const std::string block = Appended(kQuoted + kAnswer + "\n", after);
        EXPECT_TRUE(block.starts_with("--\r\n")) << after;
        EXPECT_EQ(Count(after, kPhrase), 1) << after;
      } else {
        EXPECT_EQ(after, *a.after);
      }
    }
  }
}

// A forward or the reader's own signature ends with someone's "-- ": it is
// the message's text, and the block follows it, once.
TEST(PelkoEdit, AnotherPersonsSignatureIsText) {
  ReaderWorld world;
  config::ConfigRecord unicode = test_support::SampleRecord(world.Path("phrases.txt"));
  unicode.SigFile.Assign(world.Path("sig.txt"));
  unicode.UnicodeOn = 1;
  world.dir().Write("unicode/MAIL.PKO", test_support::RecordText(unicode));
  const struct Case {
    const char* what;
    std::string reply;  // as the reader hands it
  } kCases[] = {
      {"an inline forward",
       "----- Forwarded message from Ann <ann@example.org> -----\n\nMinutes attached.\n\n"
       "-- \nAnn Other\nann@example.org\n\n----- End forwarded message -----\n"},
      {"a pasted message", "Ann wrote this:\n\nMinutes attached.\n-- \nAnn Other\n"},
      {"the reader's own signature", kQuoted + "\n-- \nMira (the reader's)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string reply = world.dir().Write("mail/reply", c.reply);
    test_support::CommandResult run = world.Edit(
        "VISUAL=" + ShellQuoted(world.Editor("--top", "FYI.")) +
            " PELKO_OPTIONS=-a PELKO_CONFIG=" + ShellQuoted(world.Path("unicode/MAIL.PKO")),
        "reply");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string after = TempDir::ReadFileBytes(reply);
    const std::string block = Appended("FYI.\n" + c.reply, after);
    EXPECT_TRUE(block.starts_with("-- \n")) << after;
    EXPECT_NE(block.find(kSigLine), std::string::npos) << after;
    EXPECT_EQ(Count(after, kPhrase), 1) << after;
  }
}

// mutt's "e" in the compose menu and a recalled draft run the editor again
// on the signed reply: signed again, it still ends with one block of ours.
TEST(PelkoEdit, AReplyEditedAgainEndsWithOneBlockOfOurs) {
  ReaderWorld world;
  const std::string reply = world.dir().Write("mail/reply", kQuoted);
  const std::string variables =
      "PELKO_OPTIONS=-a PELKO_CONFIG=" + ShellQuoted(world.Path("conf/MAIL.PKO"));
  test_support::CommandResult first =
      world.Edit("VISUAL=" + ShellQuoted(world.Editor()) + " " + variables, "reply");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output, "");
  const std::string signed_once = TempDir::ReadFileBytes(reply);
  const std::string block = Appended(kQuoted + kAnswer + "\n", signed_once);
  ASSERT_NE(block.find(kPhrase), std::string::npos) << signed_once;

  const struct Edit {
    const char* what;
    std::string editor;
    std::string after;
  } kEdits[] = {
      {"a line above", world.Editor("--top", "Hello,"), "Hello,\n" + signed_once},
      {"nothing changed", world.Editor("--keep"), "Hello,\n" + signed_once},
      // Below the block the block is not at the end: that is a new reply's.
      {"a line below", world.Editor("--say", "PS"), "Hello,\n" + signed_once + "PS\n" + block},
  };
  for (const Edit& e : kEdits) {
    SCOPED_TRACE(e.what);
    test_support::CommandResult run =
        world.Edit("VISUAL=" + ShellQuoted(e.editor) + " " + variables, "reply");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(TempDir::ReadFileBytes(reply), e.after);
  }
}

TEST(PelkoEdit, HelpAndVersionRunNoEditor) {
  ReaderWorld world;
  const std::string variables = "VISUAL=" + ShellQuoted(world.Editor());
  const struct Case {
    const char* argument;
    std::string output;  // its start
  } kCases[] = {
      {"--help", "Usage: pelko-edit [editor-arguments...] file\n"},
      {"-h", "Usage: pelko-edit [editor-arguments...] file\n"},
      {"--version", "pelko-edit " + std::string(kPelkoVersion) + "\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.argument);
    test_support::CommandResult run = world.Edit(variables, c.argument);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.output.starts_with(c.output)) << run.output;
    EXPECT_FALSE(fs::exists(world.Path("args")));
  }
  // Any other lone option is no file to edit either.
  test_support::CommandResult run = world.Edit(variables, "-x");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "Usage: pelko-edit [editor-arguments...] file\n");
  EXPECT_FALSE(fs::exists(world.Path("args")));
}

// Without a place for the reply's copy the editor still runs and the reply
// is still signed.
TEST(PelkoEdit, AnUnusableTmpdirFallsBack) {
  ReaderWorld world;
  const std::string reply = world.dir().Write("mail/reply", kQuoted);
  test_support::CommandResult run =
      world.Edit("TMPDIR=/nonexistent VISUAL=" + ShellQuoted(world.Editor()) +
                     " PELKO_OPTIONS=-a PELKO_CONFIG=" + ShellQuoted(world.Path("conf/MAIL.PKO")),
                 ShellQuoted(reply));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_NE(Appended(kQuoted + kAnswer + "\n", TempDir::ReadFileBytes(reply)).find(kPhrase),
            std::string::npos);
}

}  // namespace
}  // namespace pelko
