#include "app/pelko_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "config/config_record.h"
#include "platform/fault_plan.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/in_child.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

namespace pelko::app {
namespace {

using pelko::test_support::RecordText;
using pelko::test_support::TempDir;
namespace fs = std::filesystem;
namespace key = screen::key;

// A file of the wrong size fails the expectation but does not end the test. The copy is therefore
// bounded by the shorter length, and bytes the file lacks stay zero in the decoded record.
config::ConfigRecord Reread(const TempDir& dir, std::string_view name) {
  const std::string text = dir.Read(name);
  config::RecordBytes bytes{};
  EXPECT_EQ(text.size(), config::kRecordSize);
  std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
  return config::DecodeRecord(bytes);
}

// The shared sample with the tag-line on and phrase 7 stored.
config::ConfigRecord SampleWithTagLine() {
  config::ConfigRecord record = pelko::test_support::SampleRecord();
  record.TagLineOn = config::kFlagOn;
  // SignsTheBlockAndStoresTheRecord expects this number back, so a run that has no phrases to
  // choose from must leave it alone.
  record.PhraseNumber = 7;
  return record;
}

// The block SampleWithTagLine gives without a sig and without phrases: top, four
// blank inner lines (BorderHeight 4), bottom, each 76 wide, the divider at 3.
std::string SampleBlock() {
  // An edge is 3 + 72 + 1 = 76 characters and an inner line is as wide, so the divider and the
  // right border line up. With the edges the block has 1 + 4 + 1 = 6 lines.
  const std::string edge = "+-+" + std::string(72, '-') + "+\r\n";
  const std::string inner = "| |" + std::string(72, ' ') + "|\r\n";
  return edge + inner + inner + inner + inner + edge;
}

struct RunResult {
  int status = 0;
  std::string out;
  std::string err;
};

RunResult RunPelko(const std::vector<std::string>& args) {
  screen::HeadlessDisplay display;
  pelko::StringOut out;
  pelko::StringOut err;
  RunResult run;
  run.status = PelkoMain(args, display, out, err);
  run.out = out.str();
  run.err = err.str();
  EXPECT_EQ(display.KeyWaits(), 0);
  return run;
}

// Counts line ends, so text after the last one is not counted as a line.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Runs pelko headless in a child as an unprivileged user (permissions do not
// stop root). Gives its exit status when standard error held exactly one
// line containing message, else 100 + the status.
int RunUnprivileged(const std::vector<std::string>& args, const std::string& message) {
  return pelko::test_support::RunInChild(true, [&] {
    screen::HeadlessDisplay display;
    pelko::StringOut out;
    pelko::StringOut err;
    int status = PelkoMain(args, display, out, err);
    bool one_line = LineCount(err.str()) == 1 && err.str().find(message) != std::string::npos;
    return one_line ? status : 100 + status;
  });
}

TEST(PelkoMainTest, NoArgumentsPrintsTheUsageLine) {
  RunResult run = RunPelko({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Usage: Pelko replyfile configfile [-options]\n");
  EXPECT_EQ(run.err, "");
}

// PelkoMain creates the reply before it looks at the number of arguments, so the file exists even
// though the run gets no further than the usage line.
TEST(PelkoMainTest, ALoneReplyNameCreatesTheReplyThenPrintsTheUsage) {
  TempDir dir;
  RunResult run = RunPelko({dir.Path("reply.txt")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kUsageLine) + "\n");
  ASSERT_TRUE(fs::exists(dir.Path("reply.txt")));
  EXPECT_EQ(fs::file_size(dir.Path("reply.txt")), 0u);
}

TEST(PelkoMainTest, SignsTheBlockAndStoresTheRecord) {
  TempDir dir;
  // The final \x1A is absent from the expected reply below: the append drops it, and the cut line
  // follows the last CR LF directly.
  dir.Write("reply.txt", "> quoted\r\nanswer\r\n\x1A");
  dir.Write("PELKO.PKO", RecordText(SampleWithTagLine()));
  RunResult run = RunPelko({dir.Path("reply.txt"), dir.Path("PELKO.PKO"), "-a"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.Read("reply.txt"), "> quoted\r\nanswer\r\n--\r\n" + SampleBlock());

  config::ConfigRecord stored = Reread(dir, "PELKO.PKO");
  EXPECT_EQ(stored.StatusColor, 0x70);
  EXPECT_EQ(stored.BorderHeight, 4);
  // Without a TagLine text no tag-line can be shown, and that is what is kept.
  EXPECT_EQ(stored.TagLineOn, 0x00);
  EXPECT_EQ(stored.PhraseNumber, 7);
  EXPECT_EQ(stored.BorderWidth, 76);
}

TEST(PelkoMainTest, WithoutTheCutLineTheBlockComesFirst) {
  TempDir dir;
  config::ConfigRecord record = SampleWithTagLine();
  // The reply already ends with a line end, so there is nothing to mend either, and the block's
  // top edge comes straight after it.
  record.CutLineOn = config::kFlagOff;
  dir.Write("reply.txt", "answer\r\n");
  dir.Write("c.pko", RecordText(record));
  RunResult run = RunPelko({dir.Path("reply.txt"), dir.Path("c.pko"), "A"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("reply.txt"), "answer\r\n" + SampleBlock());
}

TEST(PelkoMainTest, AMissingReplyIsCreatedAndSigned) {
  TempDir dir;
  dir.Write("c.pko", RecordText(SampleWithTagLine()));
  // The run creates the reply empty and then signs it. An empty reply needs no line end added, so
  // the file begins with the cut line.
  RunResult run = RunPelko({dir.Path("new.txt"), dir.Path("c.pko"), "A"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(dir.Read("new.txt"), "--\r\n" + SampleBlock());
}

TEST(PelkoMainTest, AMissingConfigurationIsNotFound) {
  TempDir dir;
  RunResult run = RunPelko({dir.Path("reply.txt"), dir.Path("none.pko"), "a"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "File(s) not found!\n");
  EXPECT_FALSE(fs::exists(dir.Path("none.pko")));
  // The reply is created before the chooser looks for the configuration, so an empty one is left
  // behind although nothing was signed.
  EXPECT_EQ(dir.Read("reply.txt"), "");
}

TEST(PelkoMainTest, AFailedSignOffIsReportedOnceAfterTheRun) {
  TempDir dir;
  dir.Write("c.pko", RecordText(SampleWithTagLine()));
  struct Case {
    const char* what;
    std::string reply;
    const char* reason;
  };
  const Case cases[] = {
      {"missing directory", dir.Path("nowhere/reply.txt"), "No such file or directory"},
  };
  for (const Case& c : cases) {
    RunResult run = RunPelko({c.reply, dir.Path("c.pko"), "a"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(LineCount(run.err), 1) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.reply + ": " + c.reason), std::string::npos) << run.err;
    // A block that went nowhere spends no pick: the record stays as it was.
    EXPECT_EQ(dir.Read("c.pko"), RecordText(SampleWithTagLine())) << c.what;
  }
}

TEST(PelkoMainTest, AnUnwritableReplyEndsWithStatus1) {
  TempDir dir;
  const std::string reply = dir.Write("reply.txt", "answer\r\n");
  const std::string config = dir.Write("c.pko", RecordText(SampleWithTagLine()));
  ASSERT_EQ(chmod(reply.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(config.c_str(), 0666), 0);
  EXPECT_EQ(RunUnprivileged({reply, config, "a"}, reply + ": Permission denied"), 1);
  EXPECT_EQ(dir.Read("reply.txt"), "answer\r\n");
  EXPECT_EQ(dir.Read("c.pko"), RecordText(SampleWithTagLine()));
}

TEST(PelkoMainTest, AReplyThatIsNoFileIsRefusedAtOnce) {
  TempDir dir;
  const std::string config = dir.Write("c.pko", RecordText(SampleWithTagLine()));
  const std::string fifo = dir.Path("fifo");
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero has no end, so
  // for both the refusal has to come before the view reads the reply.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.Path("folder");
  fs::create_directory(folder);
  struct Case {
    std::string reply;
    std::string reason;
  };
  const Case cases[] = {
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {folder, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // In a child with an alarm: a run that hangs is ended, not waited for.
    int status = pelko::test_support::RunInChild(false, [&] {
      // SIGALRM ends a process by default, so a run stuck on the FIFO or the device lasts ten
      // seconds at most.
      alarm(10);
      RunResult run = RunPelko({c.reply, config, "a"});
      bool one_line = run.err == "pelko: " + c.reply + ": " + c.reason + "\n";
      // Both streams are checked in the child and folded into the status: the expected refusal
      // gives 1, and the same status with wrong output gives 101.
      return one_line && run.out.empty() ? run.status : 100 + run.status;
    });
    EXPECT_EQ(status, kReplyRefusedStatus);
  }
  // The refusal comes before the configuration is looked for, so not even the fields a normal run
  // would store have changed.
  EXPECT_EQ(dir.Read("c.pko"), RecordText(SampleWithTagLine())) << "left alone";
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(PelkoMainTest, AReplyLinkPlantedInASharedDirectoryIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant a link of another user";
  TempDir dir;
  const uid_t user = pelko::test_support::kUnprivilegedId;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string config = dir.Write("c.pko", RecordText(SampleWithTagLine()));
  ASSERT_EQ(chown(config.c_str(), user, user), 0);
  // The user's other file, at which another user's link in a sticky,
  // world-writable directory points.
  const std::string other = dir.Write("notes.txt", "The user's notes, 26 bytes");
  // The target belongs to the user who runs pelko, so file permissions alone would let the append
  // through. Only the rule about links can keep these notes as they are.
  ASSERT_EQ(chown(other.c_str(), user, user), 0);
  fs::create_directory(dir.Path("tmp"));
  ASSERT_EQ(chmod(dir.Path("tmp").c_str(), 01777), 0);
  const std::string reply = dir.Path("tmp/reply.txt");
  fs::create_symlink(other, reply);
  // lchown changes the owner of the link itself, where chown would follow it to the notes. The id
  // only has to differ from the user's own, hence user - 1.
  ASSERT_EQ(lchown(reply.c_str(), user - 1, user - 1), 0);
  EXPECT_EQ(RunUnprivileged({reply, config, "a"},
                            "pelko: " + reply +
                                ": a link in a shared directory that belongs to another user is "
                                "not followed"),
            kReplyRefusedStatus);
  EXPECT_EQ(dir.Read("notes.txt"), "The user's notes, 26 bytes");
  EXPECT_EQ(dir.Read("c.pko"), RecordText(SampleWithTagLine()));
}

TEST(PelkoMainTest, AReplyThatMayBeAppendedToButNotReadIsSigned) {
  TempDir dir;
  const std::string reply = dir.Write("reply.txt", "answer\r\n");
  const std::string config = dir.Write("c.pko", RecordText(SampleWithTagLine()));
  // The user's own file: the owner may write it, nobody may read it.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(reply.c_str(), pelko::test_support::kUnprivilegedId,
                    pelko::test_support::kUnprivilegedId),
              0);
  }
  ASSERT_EQ(chmod(reply.c_str(), 0200), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(config.c_str(), 0666), 0);
  int status = pelko::test_support::RunInChild(true, [&] {
    screen::HeadlessDisplay display;
    pelko::StringOut out;
    pelko::StringOut err;
    int run_status = PelkoMain({reply, config, "a"}, display, out, err);
    return err.str().empty() ? run_status : 100 + run_status;
  });
  EXPECT_EQ(status, 0);
  // Read back by a test that may not be root.
  ASSERT_EQ(chmod(reply.c_str(), 0644), 0);
  EXPECT_EQ(dir.Read("reply.txt"), "answer\r\n--\r\n" + SampleBlock());
}

TEST(PelkoMainTest, AFailedStoreIsReportedWithoutChangingTheStatus) {
  TempDir dir;
  fs::create_directory(dir.Path("conf"));
  const std::string config = dir.Write("conf/c.pko", RecordText(SampleWithTagLine()));
  const std::string reply = dir.Write("reply.txt", "answer\r\n");
  // The reply and its directory are opened to the child's user, so the closed conf directory is
  // the only obstacle and the single message must be about the store.
  ASSERT_EQ(chmod(reply.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  // A directory nobody may write to: the record cannot be replaced there.
  ASSERT_EQ(chmod(dir.Path("conf").c_str(), 0555), 0);
  // A failed store only adds a message, whereas a failed append also sets the status. The append
  // comes first, so the reply is already signed when the store fails.
  EXPECT_EQ(
      RunUnprivileged({reply, config, "a"}, "configuration was not written to " + config + ": "),
      0);
  // The reply was signed all the same, and the old record is whole.
  EXPECT_EQ(dir.Read("reply.txt"), "answer\r\n--\r\n" + SampleBlock());
  EXPECT_EQ(dir.Read("conf/c.pko"), RecordText(SampleWithTagLine()));
}

// The tag-phrase file is written before the record, which then names the
// phrase as the file numbers it; a phrase added in the run that did not
// reach the file is no number for the record, which keeps its own.
TEST(PelkoMainTest, TheRecordNamesOnlyAPhraseTheFileHolds) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the tag-phrase file's rename fails" : "written");
    TempDir dir;
    const std::string tags = dir.Write("TAGS", "One\r\nTwo\r\n");
    config::ConfigRecord record = SampleWithTagLine();
    record.PhraseNumber = 2;
    record.PhraseFile.Assign(tags);
    const std::string config = dir.Write("c.pko", RecordText(record));
    const std::string reply = dir.Write("reply.txt", "answer\r\n");
    const platform::FaultPlan faults{{{platform::HostCall::kRename, tags, EIO}}};
    screen::HeadlessDisplay display{screen::key::F(2)};
    display.PushText("Added");
    display.PushKeys({screen::key::kEnter, screen::key::F(10)});
    pelko::StringOut out;
    pelko::StringOut err;
    PelkoOptions options;
    if (fails) options.faults = &faults;
    EXPECT_EQ(PelkoMain({reply, config}, display, out, err, options), 0);
    EXPECT_EQ(dir.Read("TAGS"), fails ? "One\r\nTwo\r\n" : "One\r\nTwo\r\nAdded\r\n");
    EXPECT_EQ(err.str().find("tag-phrases were not written") != std::string::npos, fails)
        << err.str();
    EXPECT_EQ(Reread(dir, "c.pko").PhraseNumber, fails ? 2 : 3);
  }
}

TEST(PelkoMainTest, ARecordThatCannotBeReadStopsTheRunBeforeItsScreen) {
  TempDir dir;
  const std::string reply = dir.Write("reply.txt", "answer\r\n");
  const std::string config = dir.Write("c.pko", RecordText(SampleWithTagLine()));
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(reply.c_str(), 0666), 0);
  // Writable but not readable: a run on the filled record would look like
  // success, and its store would take the place of the user's record.
  ASSERT_EQ(chmod(config.c_str(), 0222), 0);
  EXPECT_EQ(RunUnprivileged({reply, config, "a"}, "pelko: " + config + ": Permission denied"),
            kRecordUnreadableStatus);
  EXPECT_EQ(dir.Read("reply.txt"), "answer\r\n") << "nothing appended";
  // Read back by a test that may not be root.
  ASSERT_EQ(chmod(config.c_str(), 0644), 0);
  EXPECT_EQ(dir.Read("c.pko"), RecordText(SampleWithTagLine()));
}

TEST(PelkoMainTest, AFileThatIsNotExactlyARecordIsNeverWritten) {
  TempDir dir;
  const std::string record = RecordText(SampleWithTagLine()) + std::string(5000, 'x');
  const std::string config = dir.Write("c.pko", record);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<uint16_t> keys;
  };
  const Case cases[] = {
      {"option A", {dir.Path("reply.txt"), config, "a"}, {}},
      // The tag-line off and the format switched: fields the store would write.
      {"a changed layout",
       {dir.Path("reply.txt"), config},
       {key::F(7), key::ShiftF(8), key::F(10)}},
  };
  for (const Case& c : cases) {
    dir.Write("reply.txt", "answer\r\n");
    screen::HeadlessDisplay display;
    for (uint16_t k : c.keys) display.PushKey(k);
    pelko::StringOut out, err;
    EXPECT_EQ(PelkoMain(c.args, display, out, err), 0) << c.what;
    EXPECT_EQ(err.str(), "pelko: the configuration was not written to " + config +
                             ": longer than a configuration record\n")
        << c.what;
    EXPECT_EQ(dir.Read("c.pko"), record) << c.what << ": the file is left as it is";
    // Read as its first 448 bytes: the sample's block was signed.
    EXPECT_EQ(dir.Read("reply.txt").substr(0, 12), "answer\r\n--\r\n") << c.what;
  }
}

// A headless display that acts on the file system at its first key wait.
class HookedDisplay : public screen::HeadlessDisplay {
 public:
  std::function<void()> on_first_wait;
  void Show(const screen::VideoModel& model) override {
    if (on_first_wait) std::exchange(on_first_wait, nullptr)();
    KeyScript::Show(model);
  }
};

TEST(PelkoMainTest, ARecordMovedAwayDuringTheRunIsNotMadeAgain) {
  TempDir dir;
  const std::string config = dir.Write("c.pko", RecordText(SampleWithTagLine()));
  HookedDisplay display;
  display.on_first_wait = [&] { fs::rename(config, dir.Path("moved.pko")); };
  display.PushKey(key::F(10));
  pelko::StringOut out, err;
  EXPECT_EQ(PelkoMain({dir.Path("reply.txt"), config}, display, out, err), 0);
  EXPECT_EQ(err.str(), "pelko: the configuration was not written to " + config +
                           ": No such file or directory\n");
  EXPECT_FALSE(fs::exists(config));
  EXPECT_EQ(dir.Read("moved.pko"), RecordText(SampleWithTagLine()));
  EXPECT_EQ(dir.Read("reply.txt"), "--\r\n" + SampleBlock()) << "signed all the same";
}

// A file shorter than a record is no record: refused before any screen,
// with the reply and the file as they were, whether the block would go to
// the reply or to standard output.
TEST(PelkoMainTest, AFileShorterThanARecordIsRefusedBeforeAnyScreen) {
  TempDir dir;
  for (const std::size_t size : {0, 1, 100, 300, 447}) {
    for (const bool to_output : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (to_output ? " bytes, to standard output" : " bytes"));
      const std::string bytes = std::string(size, '\x01');
      const std::string config = dir.Write("c.pko", bytes);
      dir.Write("reply.txt", "answer\n");
      RunResult run = RunPelko({to_output ? "-" : dir.Path("reply.txt"), config, "sa"});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "pelko: " + config + ": not a configuration record (" +
                             std::to_string(size) + " bytes)\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(dir.Read("c.pko"), bytes);
      EXPECT_EQ(dir.Read("reply.txt"), "answer\n");
    }
  }
}

// A sig or tag-phrase file that is there but cannot be read is told in one
// line naming it and the reason. Option A would sign without it unseen: it
// signs nothing, writes nothing and ends with status 1.
TEST(PelkoMainTest, AnUnreadableSigOrTagPhraseFileIsToldAndOptionASignsNothing) {
  struct Case {
    const char* what;
    bool sig;   // else the tag-phrase file
    bool drop;  // mode 000, read by a user without privileges; else a directory
  };
  const Case cases[] = {
      {"a sig that is a directory", true, false},
      {"a tag-phrase file that is a directory", false, false},
      {"a sig of mode 000", true, true},
      {"a tag-phrase file of mode 000", false, true},
  };
  for (const Case& c : cases) {
    for (const bool automatic : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (automatic ? ", option A" : ", interactive"));
      TempDir dir;
      const std::string file = dir.Path(c.sig ? "SIG" : "TAGS");
      if (c.drop) {
        dir.Write(c.sig ? "SIG" : "TAGS", "Hidden\r\n");
        ASSERT_EQ(chmod(file.c_str(), 0), 0);
      } else {
        fs::create_directory(file);
      }
      config::ConfigRecord record = SampleWithTagLine();
      record.SigFile.Assign(c.sig ? file : dir.Write("SIG", "Sig\r\n"));
      record.PhraseFile.Assign(c.sig ? dir.Write("TAGS", "Phrase\r\n") : file);
      const std::string config = dir.Write("c.pko", RecordText(record));
      const std::string reply = dir.Write("reply.txt", "answer\r\n");
      ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
      ASSERT_EQ(chmod(config.c_str(), 0666), 0);
      ASSERT_EQ(chmod(reply.c_str(), 0666), 0);
      const std::string line =
          (c.sig ? "pelko: sig file not read: " : "pelko: tag-phrase file not read: ") + file +
          ": " + (c.drop ? "Permission denied" : "Is a directory");
      pelko::test_support::ChildRun child =
          pelko::test_support::RunInChildWithReport(c.drop, [&](std::string& report) {
            screen::HeadlessDisplay display;
            if (!automatic) display.PushKeys({screen::key::F(10)});
            pelko::StringOut out;
            pelko::StringOut err;
            const int status = PelkoMain({reply, config, automatic ? "a" : ""}, display, out, err);
            report = err.str();
            return status;
          });
      EXPECT_EQ(child.report, line + "\n");
      EXPECT_EQ(child.code, automatic ? 1 : 0);
      const bool signed_it = dir.Read("reply.txt") != "answer\r\n";
      EXPECT_EQ(signed_it, !automatic);
      if (automatic) {
        EXPECT_EQ(dir.Read("c.pko"), RecordText(record));
      }
    }
  }
}

TEST(PelkoMainTest, ConfigurationFilesThatSupplyNothingStillRun) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    const char* kept;  // nullptr: stored; else kept as it was, with this line on standard error
  };
  std::string random_bytes(448, '\0');
  for (std::size_t i = 0; i < random_bytes.size(); ++i) {
    random_bytes[i] = static_cast<char>((i * 151 + 17) % 256);
  }
  // A long file may be anything but a record: it is not replaced.
  const Case cases[] = {{"long", std::string(1000, '\xFF'), "longer than a configuration record"},
                        {"random bytes", random_bytes, nullptr}};
  for (const Case& c : cases) {
    dir.Write("reply.txt", "");
    dir.Write("c.pko", c.bytes);
    RunResult run = RunPelko({dir.Path("reply.txt"), dir.Path("c.pko"), "a"});
    EXPECT_EQ(run.status, 0) << c.what;
    const std::string stored = dir.Read("c.pko");
    if (c.kept != nullptr) {
      // First; the names a long file's bytes give find nothing, and say so after.
      const std::string line =
          "pelko: the configuration was not written to " + dir.Path("c.pko") + ": " + c.kept + "\n";
      EXPECT_EQ(run.err.substr(0, line.size()), line);
      EXPECT_EQ(stored, c.bytes) << c.what;
      continue;
    }
    // Random names find no files, which is all it says.
    EXPECT_EQ(run.err.find("not written"), std::string::npos) << c.what << run.err;
    ASSERT_EQ(stored.size(), config::kRecordSize) << c.what;
    EXPECT_LE(static_cast<uint8_t>(stored[config::offset::kBorderHeight]), 9) << c.what;
    EXPECT_NE(stored[config::offset::kStatusColor], 0) << c.what;
  }
}

TEST(PelkoMainTest, AnUpperCaseNameOpensTheStoredFile) {
  TempDir dir;
  dir.Write("c.pko", RecordText(SampleWithTagLine()));
  const std::string upper = dir.path().string() + "/C.PKO";
  RunResult run = RunPelko({dir.Path("reply.txt"), upper, "a"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Reread(dir, "c.pko").StatusColor, 0x70);
  // The store writes to the path the chooser returned, not to the argument as typed, so no second
  // file appears under the upper-case name.
  EXPECT_FALSE(fs::exists(upper));
}

// PC mode keeps the reply's name upper-cased (and cut to 255) for the view's
// titles; Alt-A reads the file the block is appended to, not one that name
// might find.
TEST(PelkoMainTest, AltAReadsTheReplyAsGiven) {
  TempDir dir;
  const std::string deep = std::string(130, 'd') + "/" + std::string(130, 'e');
  const struct {
    const char* what;
    std::string reply;  // under dir
  } cases[] = {
      {"another file under the upper-case name", "reply.txt"},
      {"a name longer than 255", deep + "/reply.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tags = dir.Write("TAGS.TXT", "One\r\n");
    dir.Write("PELKO.PKO", RecordText(pelko::test_support::SampleRecord(tags)));
    const std::string reply = dir.Write(c.reply, "> Adopted from the reply\r\n");
    dir.Write("REPLY.TXT", "> Not this one\r\n");
    screen::HeadlessDisplay display{key::kAltA, key::kEnter, key::F(10)};
    pelko::StringOut out;
    pelko::StringOut err;
    ASSERT_EQ(PelkoMain({reply, dir.Path("PELKO.PKO")}, display, out, err), 0) << err.str();
    EXPECT_EQ(dir.Read("TAGS.TXT"), "One\r\nAdopted from the reply\r\n");
  }
}

// A record made for a DOS-style current directory names its files without
// a directory: beside the record they are found first, then in the current
// directory; F2 writes where the phrases were found, or beside the record.
TEST(PelkoMainTest, ARecordsRelativeNamesAreFoundBesideItThenInTheCurrentDirectory) {
  const struct {
    const char* what;
    bool beside;   // the record's directory holds the sig and the phrases
    bool current;  // the current directory does
  } cases[] = {
      {"beside the record and in the current directory", true, true},
      {"only in the current directory", false, true},
      {"nowhere", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir records;
    TempDir current;
    config::ConfigRecord record = pelko::test_support::SampleRecord("PELKO.TAG");
    record.SigFile.Assign("PELKO.SIG");
    records.Write("PELKO.PKO", RecordText(record));
    if (c.beside) {
      records.Write("PELKO.SIG", "Beside sig\r");
      records.Write("PELKO.TAG", "Beside\r\n");
    }
    if (c.current) {
      current.Write("PELKO.SIG", "Current sig\r");
      current.Write("PELKO.TAG", "Current\r\n");
    }
    const std::string reply = records.Write("reply.txt", "");
    pelko::test_support::ChildRun child =
        pelko::test_support::RunInChildWithReport(false, [&](std::string& report) {
          if (chdir(current.path().c_str()) != 0) return 100;
          namespace key = screen::key;
          screen::HeadlessDisplay display{key::F(2)};
          display.PushText("Added");
          display.PushKeys({key::kEnter, key::F(10)});
          pelko::StringOut out;
          pelko::StringOut err;
          const int status = PelkoMain({reply, records.Path("PELKO.PKO")}, display, out, err);
          report = err.str();
          return status;
        });
    EXPECT_EQ(child.code, 0);
    const TempDir& found = c.beside || !c.current ? records : current;
    const std::string sig = c.beside ? "Beside sig" : c.current ? "Current sig" : "";
    if (!sig.empty()) {
      EXPECT_NE(records.Read("reply.txt").find(sig), std::string::npos);
    }
    const std::string before = c.beside ? "Beside\r\n" : c.current ? "Current\r\n" : "";
    EXPECT_EQ(found.Read("PELKO.TAG"), before + "Added\r\n");
    if (c.current && c.beside) {
      EXPECT_EQ(current.Read("PELKO.TAG"), "Current\r\n");
    }
    const std::string looked =
        " (looked in " + records.path().string() + "/ and in " + current.path().string() + "/)\n";
    // The tag-phrase file the run made with F2 is no longer said to be missing.
    EXPECT_EQ(child.report,
              c.beside || c.current ? "" : "pelko: sig file not found: PELKO.SIG" + looked);
    // The record keeps its names as they were.
    EXPECT_EQ(Reread(records, "PELKO.PKO").SigFile, "PELKO.SIG");
    EXPECT_EQ(Reread(records, "PELKO.PKO").PhraseFile, "PELKO.TAG");
  }
}

TEST(PelkoMainTest, OptionARemembersItsPicksOnlyWhereTheCallerSays) {
  for (bool kept : {false, true}) {
    TempDir dir;
    dir.Write(
        "PELKO.PKO",
        RecordText(pelko::test_support::SampleRecord(dir.Write("TAGS.TXT", "One\r\nTwo\r\n"))));
    PelkoOptions options;
    if (kept) options.state_directory = dir.Path("state");
    std::vector<int> picks;
    for (int run = 0; run < 8; ++run) {
      screen::HeadlessDisplay display;
      pelko::StringOut out;
      pelko::StringOut err;
      ASSERT_EQ(PelkoMain({dir.Path("reply.txt"), dir.Path("PELKO.PKO"), "a"}, display, out, err,
                          options),
                0);
      picks.push_back(Reread(dir, "PELKO.PKO").PhraseNumber);
    }
    EXPECT_EQ(fs::exists(dir.Path("state")), kept);
    if (!kept) continue;
    for (std::size_t i = 1; i < picks.size(); ++i) {
      EXPECT_NE(picks[i], picks[i - 1]) << "run " << i << ": two phrases alternate";
    }
  }
}

// pelko-edit's re-edit: a reply that ends with the block a run appended
// gets the new block in its place, or keeps the old one when the user
// leaves; a reply with no block of ours the editor left unchanged is left
// at once. A run that pelko-edit did not start appends as it always has.
TEST(PelkoMainTest, ABlockOfOursIsReplacedOnlyWhenPelkoEditAsks) {
  const std::string text = "> quoted\r\nanswer\r\n";
  const std::string block = "--\r\n" + SampleBlock();
  // The second run's record has a lower border: its block is another.
  config::ConfigRecord lower = SampleWithTagLine();
  lower.BorderHeight = 3;
  const std::string edge = "+-+" + std::string(72, '-') + "+\r\n";
  const std::string inner = "| |" + std::string(72, ' ') + "|\r\n";
  const std::string other = "--\r\n" + edge + inner + inner + inner + edge;
  const std::string sign = "a";  // option A: sign at once
  const std::vector<uint16_t> leave = {key::kEsc, 'y'};
  const struct Case {
    const char* what;
    OwnBlockRule rule;
    std::string reply;           // before the second run
    std::vector<uint16_t> keys;  // none: option A signs
    std::string after;
  } kCases[] = {
      {"appended again", OwnBlockRule::kAppend, text + block, {}, text + block + other},
      {"replaced", OwnBlockRule::kReplace, text + block, {}, text + other},
      {"replaced, unchanged", OwnBlockRule::kRequired, text + block, {}, text + other},
      {"left: the old block", OwnBlockRule::kRequired, text + block, leave, text + block},
      {"not ours: appended",
       OwnBlockRule::kReplace,
       text + "--\r\nAnn\r\n",
       {},
       text + "--\r\nAnn\r\n" + other},
      {"not ours, unchanged: left",
       OwnBlockRule::kRequired,
       text + "--\r\nAnn\r\n",
       {},
       text + "--\r\nAnn\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("PELKO.PKO", RecordText(SampleWithTagLine()));
    PelkoOptions options;
    options.state_directory = dir.Path("state");
    // The first run signs a reply of its own, which puts the block in the memory.
    dir.Write("first.txt", text);
    RunResult first;
    {
      screen::HeadlessDisplay display;
      pelko::StringOut out;
      pelko::StringOut err;
      first.status = PelkoMain({dir.Path("first.txt"), dir.Path("PELKO.PKO"), sign}, display, out,
                               err, options);
    }
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(dir.Read("first.txt"), text + block);

    dir.Write("PELKO.PKO", RecordText(lower));
    const std::string stored = dir.Read("PELKO.PKO");
    dir.Write("reply.txt", c.reply);
    options.own_block = c.rule;
    screen::HeadlessDisplay display;
    for (uint16_t k : c.keys) display.PushKey(k);
    pelko::StringOut out;
    pelko::StringOut err;
    EXPECT_EQ(PelkoMain({dir.Path("reply.txt"), dir.Path("PELKO.PKO"), c.keys.empty() ? sign : ""},
                        display, out, err, options),
              0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(dir.Read("reply.txt"), c.after);
    if (c.reply == c.after && c.keys.empty()) {
      EXPECT_EQ(display.KeyWaits(), 0) << "no screen";
      EXPECT_EQ(dir.Read("PELKO.PKO"), stored) << "nothing written";
    }
  }
}

}  // namespace
}  // namespace pelko::app
