// Every write path of the two programs under the faults a user's disk can
// show: full (a file-size limit stands in), a read-only file, a read-only
// directory, and a directory that goes away while the program waits for a
// key. Each run is a forked child, so that the limit, the user and the
// removal touch nothing else; the parent checks the files and the outcome.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/pelko_main.h"
#include "config/config_record.h"
#include "phrases/recent_picks_file.h"
#include "platform/fault_plan.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "setup/setup_main.h"
#include "support/in_child.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

using test_support::TempDir;
namespace fs = std::filesystem;
namespace key = screen::key;

// kPhraseNumber: the record's store when a random pick changed only the
// phrase number, which is written in place.
enum class WritePath {
  kSignOff,
  kRecordStore,
  kPhraseNumber,
  kPhraseRewrite,
  kRecentPicks,
  kSetupSave
};
enum class Fault { kNone, kFullDisk, kReadOnlyFile, kReadOnlyDirectory, kVanishedDirectory };

const char* Name(WritePath path) {
  switch (path) {
    case WritePath::kSignOff:
      return "sign-off";
    case WritePath::kRecordStore:
      return "record store";
    case WritePath::kPhraseRewrite:
      return "tag-phrase rewrite";
    case WritePath::kRecentPicks:
      return "recent picks";
    case WritePath::kPhraseNumber:
      return "phrase number";
    case WritePath::kSetupSave:
      return "set-up save";
  }
  return "?";
}

const char* Name(Fault fault) {
  switch (fault) {
    case Fault::kNone:
      return "no fault";
    case Fault::kFullDisk:
      return "full disk";
    case Fault::kReadOnlyFile:
      return "read-only file";
    case Fault::kReadOnlyDirectory:
      return "read-only directory";
    case Fault::kVanishedDirectory:
      return "vanished directory";
  }
  return "?";
}

// A headless display that acts on the file system at the n-th key wait.
class HookedDisplay : public screen::HeadlessDisplay {
 public:
  std::function<void(int)> on_wait;
  void Show(const screen::VideoModel& model) override {
    if (on_wait) on_wait(KeyWaits());
    KeyScript::Show(model);
  }
};

// The files of one run, each in a directory of its own so that a fault on
// one directory leaves the others alone.
struct Files {
  explicit Files(const TempDir& dir)
      : reply(dir.Path("reply/REPLY.TXT")),
        record(dir.Path("conf/C.PKO")),
        phrases(dir.Path("tags/TAGS.TAG")),
        state(dir.Path("state")),
        picks(phrases::RecentPicksFileFor(state, phrases).path) {}
  std::string reply;
  std::string record;
  std::string phrases;
  std::string state;  // the recent picks' directory
  std::string picks;
};

std::string ReplyText() {
  std::string text;
  for (int i = 0; text.size() < 3000; ++i) text += "> quoted line " + std::to_string(i) + "\r\n";
  return text;
}

std::string PhraseText() {
  std::string text;
  for (int i = 0; text.size() < 2000; ++i)
    text += "Tag-phrase number " + std::to_string(i) + "\r\n";
  return text;
}

// The file each path writes, and the directory it sits in.
std::string Target(WritePath path, const Files& files) {
  switch (path) {
    case WritePath::kSignOff:
      return files.reply;
    case WritePath::kRecordStore:
    case WritePath::kPhraseNumber:
    case WritePath::kSetupSave:
      return files.record;
    case WritePath::kPhraseRewrite:
      return files.phrases;
    case WritePath::kRecentPicks:
      return files.picks;
  }
  return "";
}

// A size limit that stops the path's write but not the others' (the
// record is 448 bytes, the reply about 3000 before the block, the tag-phrases
// about 2000).
rlim_t SizeLimit(WritePath path) {
  switch (path) {
    case WritePath::kSignOff:
      return ReplyText().size() + 100;
    case WritePath::kRecordStore:
    case WritePath::kPhraseNumber:
    case WritePath::kSetupSave:
      return 200;
    case WritePath::kPhraseRewrite:
      return 1000;
    case WritePath::kRecentPicks:
      break;
  }
  return RLIM_INFINITY;
}

struct ChildResult {
  bool exited = false;
  int status = -1;
  bool screen_given_back = false;
  std::string err;
};

// The program's logic for the path, with its keys: the one file chosen and
// saved in the set-up, a phrase added in pelko, or the block signed, or a
// phrase picked at random and signed (option A) for the recent picks.
int RunPath(WritePath path, const Files& files, screen::HeadlessDisplay& display,
            pelko::TextOut& out, pelko::TextOut& err, const platform::FaultPlan* faults = nullptr) {
  if (path == WritePath::kSetupSave) {
    // The one file, End SetUp, Save Changes.
    display.PushKeys({key::kEnter, key::kEnd, key::kEnter, key::kEnter});
    return setup::SetupMain({fs::path(files.record).parent_path().string() + "/"}, display, out,
                            err, faults);
  }
  app::PelkoOptions options;
  options.faults = faults;
  if (path == WritePath::kRecentPicks || path == WritePath::kPhraseNumber) {
    options.state_directory = files.state;
    return app::PelkoMain({files.reply, files.record, "A"}, display, out, err, options);
  }
  if (path == WritePath::kPhraseRewrite) {
    display.PushKey(key::F(2));
    display.PushText("A phrase of my own");
    display.PushKey(key::kEnter);
  }
  if (path == WritePath::kSignOff) {
    display.PushKey(key::F(10));
  } else {
    display.PushKeys({key::kEsc, screen::CharKey('y')});
  }
  return app::PelkoMain({files.reply, files.record}, display, out, err, options);
}

// Runs the program's logic for the path in a child under the fault.
ChildResult RunChild(WritePath path, Fault fault, const Files& files) {
  // Permissions stop only an unprivileged user; the tests may run as root.
  const bool unprivileged = fault == Fault::kReadOnlyFile || fault == Fault::kReadOnlyDirectory;
  const test_support::ChildRun child =
      test_support::RunInChildWithReport(unprivileged, [&](std::string& report) {
        alarm(30);
        if (fault == Fault::kFullDisk) {
          signal(SIGXFSZ, SIG_IGN);
          rlimit limit{SizeLimit(path), SizeLimit(path)};
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 250;
        }
        const fs::path directory = fs::path(Target(path, files)).parent_path();
        HookedDisplay display;
        const int vanish_at = path == WritePath::kSetupSave ? 1 : 0;
        display.on_wait = [&](int wait) {
          if (fault == Fault::kVanishedDirectory && wait == vanish_at) {
            fs::rename(directory, directory.string() + ".gone");
          }
        };
        const screen::ScreenImage start_page = display.Page(0);
        pelko::StringOut out, err;
        int status = 0;
        try {
          status = RunPath(path, files, display, out, err);
        } catch (const screen::KeysExhausted&) {
          return 252;
        }
        report = std::string(display.Page(0) == start_page ? "1" : "0") + err.str();
        return status;
      });
  ChildResult result;
  result.exited = child.code >= 0;
  result.status = child.code;
  if (!child.report.empty()) {
    result.screen_given_back = child.report[0] == '1';
    result.err = child.report.substr(1);
  }
  return result;
}

struct Scene {
  TempDir dir;
  Files files{dir};
  std::string reply = ReplyText();
  std::string record;
  std::string phrases = PhraseText();

  Scene() {
    record = test_support::RecordText(test_support::SampleRecord(files.phrases));
    dir.Write("reply/REPLY.TXT", reply);
    dir.Write("conf/C.PKO", record);
    dir.Write("tags/TAGS.TAG", phrases);
    // Open to the unprivileged user, who must get through to every file.
    for (const char* sub : {"", "reply", "conf", "tags"}) {
      fs::permissions(dir.Path(sub), fs::perms::all);
    }
    for (const std::string& file : {files.reply, files.record, files.phrases}) {
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read |
                                fs::perms::others_write);
    }
  }

  void Apply(WritePath path, Fault fault) const {
    const std::string target = Target(path, files);
    if (fault == Fault::kReadOnlyFile) {
      fs::permissions(target,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else if (fault == Fault::kReadOnlyDirectory) {
      fs::permissions(fs::path(target).parent_path(),
                      fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
  }

  // Where the target's old contents are after the run (the vanished
  // directory's files sit at its new name).
  std::string After(WritePath path, Fault fault) const {
    std::string target = Target(path, files);
    if (fault != Fault::kVanishedDirectory) return target;
    fs::path p(target);
    return p.parent_path().string() + ".gone/" + p.filename().string();
  }
};

std::string Original(WritePath path, const Scene& scene) {
  switch (path) {
    case WritePath::kSignOff:
      return scene.reply;
    case WritePath::kRecordStore:
    case WritePath::kPhraseNumber:
    case WritePath::kSetupSave:
      return scene.record;
    case WritePath::kPhraseRewrite:
      return scene.phrases;
    case WritePath::kRecentPicks:
      break;  // what an earlier run left
  }
  return "";
}

std::string Message(WritePath path, const std::string& target, int error) {
  const std::string reason = target + ": " + std::strerror(error);
  switch (path) {
    case WritePath::kSignOff:
      return "pelko: the sig-block was not appended to " + reason + "\n";
    case WritePath::kRecordStore:
    case WritePath::kPhraseNumber:
      return "pelko: the configuration was not written to " + reason + "\n";
    case WritePath::kPhraseRewrite:
      // What the run typed is told, so that it can be typed again.
      return "pelko: the tag-phrases were not written to " + reason +
             "; this run's phrases were added \"A phrase of my own\"\n";
    case WritePath::kSetupSave:
      return "pelko-setup: " + reason + " (error " + std::to_string(error) + ")\n";
    case WritePath::kRecentPicks:
      break;  // a memory that could not be kept is no loss worth a word
  }
  return "";
}

// No temporary file is left beside the target.
std::vector<std::string> LeftOvers(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec)) {
    std::string name = entry.path().filename().string();
    if (!name.empty() && name[0] == '.') names.push_back(name);
  }
  return names;
}

struct Case {
  WritePath path;
  Fault fault;
  int error;  // 0: the write succeeds in spite of the fault
};

// "SignOffUnderFullDisk": the row's name, for ctest.
std::string Identifier(const char* words) {
  std::string name;
  bool upper = true;
  for (const char* p = words; *p != '\0'; ++p) {
    if (*p == ' ' || *p == '-') {
      upper = true;
    } else {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      upper = false;
    }
  }
  return name;
}

class FaultsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FaultsTest, EveryWritePathUnderEveryFault) {
  const Case& c = GetParam();
  // The same run without a fault: what a successful write leaves.
  Scene control;
  ChildResult clean = RunChild(c.path, Fault::kNone, control.files);
  ASSERT_TRUE(clean.exited);
  ASSERT_EQ(clean.status, 0) << clean.err;
  ASSERT_EQ(clean.err, "");
  const std::string written = TempDir::ReadFileBytes(Target(c.path, control.files));
  ASSERT_NE(written, Original(c.path, control));

  Scene scene;
  scene.Apply(c.path, c.fault);
  ChildResult run = RunChild(c.path, c.fault, scene.files);
  ASSERT_TRUE(run.exited) << "killed by a signal";
  ASSERT_LT(run.status, 250) << "the child could not set the fault up";
  const std::string target = Target(c.path, scene.files);
  const std::string after = TempDir::ReadFileBytes(scene.After(c.path, c.fault));
  // The set-up ends at once on a failure; its main gives the terminal back
  // before the message (signals_e2e_test shows it on the binary).
  if (c.path != WritePath::kSetupSave) {
    EXPECT_TRUE(run.screen_given_back);
  }
  if (c.error == 0) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(after, written);
    return;
  }
  EXPECT_EQ(after, Original(c.path, scene));
  EXPECT_EQ(run.err, Message(c.path, target, c.error));
  switch (c.path) {
    case WritePath::kSignOff:
      EXPECT_EQ(run.status, app::kSignOffFailedStatus);
      break;
    case WritePath::kSetupSave:
      EXPECT_EQ(run.status, c.error);
      break;
    default:
      EXPECT_EQ(run.status, 0);
      break;
  }
  EXPECT_EQ(LeftOvers(fs::path(scene.After(c.path, c.fault)).parent_path()),
            std::vector<std::string>{});
  if (c.fault == Fault::kVanishedDirectory) {
    EXPECT_FALSE(fs::exists(fs::path(target).parent_path())) << "made again";
  }
  // The other files are as a clean run leaves them.
  if (c.path != WritePath::kSignOff && c.path != WritePath::kSetupSave) {
    EXPECT_EQ(TempDir::ReadFileBytes(scene.files.reply), scene.reply);
  }
}

const Case kCases[] = {
    {WritePath::kSignOff, Fault::kFullDisk, EFBIG},
    {WritePath::kSignOff, Fault::kReadOnlyFile, EACCES},
    // Appending needs no write permission on the directory.
    {WritePath::kSignOff, Fault::kReadOnlyDirectory, 0},
    {WritePath::kSignOff, Fault::kVanishedDirectory, ENOENT},
    {WritePath::kRecordStore, Fault::kFullDisk, EFBIG},
    {WritePath::kRecordStore, Fault::kReadOnlyFile, EACCES},
    {WritePath::kRecordStore, Fault::kReadOnlyDirectory, EACCES},
    {WritePath::kRecordStore, Fault::kVanishedDirectory, ENOENT},
    {WritePath::kPhraseRewrite, Fault::kFullDisk, EFBIG},
    {WritePath::kPhraseRewrite, Fault::kReadOnlyFile, EACCES},
    {WritePath::kPhraseRewrite, Fault::kReadOnlyDirectory, EACCES},
    {WritePath::kPhraseRewrite, Fault::kVanishedDirectory, ENOENT},
    {WritePath::kSetupSave, Fault::kFullDisk, EFBIG},
    {WritePath::kSetupSave, Fault::kReadOnlyFile, EACCES},
    {WritePath::kSetupSave, Fault::kReadOnlyDirectory, EACCES},
    {WritePath::kSetupSave, Fault::kVanishedDirectory, ENOENT},
};

INSTANTIATE_TEST_SUITE_P(Disk, FaultsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           return Identifier(Name(row.param.path)) + "Under" +
                                  Identifier(Name(row.param.fault));
                         });

// The same writes with one host call failing through the platform's fault
// seam, in the test's own process: the file is as it was before the run or
// as a clean run leaves it, never in between, and the user is told what
// became of it.
struct PlannedCase {
  WritePath path;
  platform::HostCall call;
  int error;
  bool written = false;  // the write still took place (the call comes after it)
};

const char* Name(platform::HostCall call) {
  using platform::HostCall;
  switch (call) {
    case HostCall::kLock:
      return "lock";
    case HostCall::kRead:
      return "read";
    case HostCall::kCreateTemp:
      return "create temp";
    case HostCall::kWrite:
      return "write";
    case HostCall::kChown:
      return "chown";
    case HostCall::kChmod:
      return "chmod";
    case HostCall::kSync:
      return "sync";
    case HostCall::kClose:
      return "close";
    case HostCall::kRename:
      return "rename";
    case HostCall::kTruncate:
      return "truncate";
  }
  return "?";
}

struct PlannedRun {
  int status = -1;
  std::string err;
  bool screen_given_back = false;
};

PlannedRun RunPlanned(WritePath path, const Files& files, const platform::FaultPlan* faults) {
  screen::HeadlessDisplay display;
  const screen::ScreenImage start_page = display.Page(0);
  pelko::StringOut out, err;
  PlannedRun run;
  run.status = RunPath(path, files, display, out, err, faults);
  run.err = err.str();
  run.screen_given_back = display.Page(0) == start_page;
  return run;
}

class PlannedFaultTest : public ::testing::TestWithParam<PlannedCase> {};

TEST_P(PlannedFaultTest, TheFileIsBeforeOrAfterAndTheUserIsTold) {
  const PlannedCase& c = GetParam();
  // What a clean run leaves. The cut of the reply comes only with an
  // end-of-file mark to cut at.
  Scene control;
  const bool marked = c.call == platform::HostCall::kTruncate;
  if (marked) control.dir.Write("reply/REPLY.TXT", control.reply + "\x1A");
  // A record whose every field the run keeps, so that a pick changes only
  // the phrase number.
  const auto keep_all = [&](Scene& s) {
    config::ConfigRecord record = test_support::SampleRecord(s.files.phrases);
    record.StatusColor = 0x70;
    s.record = test_support::RecordText(record);
    s.dir.Write("conf/C.PKO", s.record);
  };
  if (c.path == WritePath::kPhraseNumber) keep_all(control);
  if (c.path == WritePath::kRecentPicks) RunPlanned(c.path, control.files, nullptr);
  const PlannedRun clean = RunPlanned(c.path, control.files, nullptr);
  ASSERT_EQ(clean.status, 0) << clean.err;
  ASSERT_EQ(clean.err, "");
  const std::string written = TempDir::ReadFileBytes(Target(c.path, control.files));

  Scene scene;
  if (marked) scene.dir.Write("reply/REPLY.TXT", scene.reply + "\x1A");
  if (c.path == WritePath::kPhraseNumber) keep_all(scene);
  // The recent picks are rewritten over those of an earlier run.
  if (c.path == WritePath::kRecentPicks) RunPlanned(c.path, scene.files, nullptr);
  const std::string target = Target(c.path, scene.files);
  const std::string before = TempDir::ReadFileBytes(target);
  ASSERT_FALSE(before.empty());
  const platform::FaultPlan plan{{{c.call, target, c.error}}};
  const PlannedRun run = RunPlanned(c.path, scene.files, &plan);
  if (c.path != WritePath::kSetupSave) {
    EXPECT_TRUE(run.screen_given_back);
  }
  const std::string after = TempDir::ReadFileBytes(target);
  EXPECT_EQ(LeftOvers(fs::path(target).parent_path()), std::vector<std::string>{});
  if (c.written && c.path == WritePath::kPhraseNumber) {
    // The pick is random: only the phrase number may differ.
    const std::size_t at = config::offset::kPhraseNumber;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, at), before.substr(0, at));
    EXPECT_EQ(after.substr(at + 2), before.substr(at + 2));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    return;
  }
  if (c.written) {
    EXPECT_EQ(after, written);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    return;
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(run.err, Message(c.path, target, c.error));
  switch (c.path) {
    case WritePath::kSignOff:
      EXPECT_EQ(run.status, app::kSignOffFailedStatus);
      break;
    case WritePath::kSetupSave:
      EXPECT_EQ(run.status, c.error);
      break;
    default:
      EXPECT_EQ(run.status, 0);
      break;
  }
}

using platform::HostCall;
const PlannedCase kPlannedCases[] = {
    {WritePath::kSignOff, HostCall::kWrite, ENOSPC},
    {WritePath::kSignOff, HostCall::kSync, EIO},
    {WritePath::kSignOff, HostCall::kTruncate, EIO},
    // Flushed to the disk, the block is there: a failed close loses nothing.
    {WritePath::kSignOff, HostCall::kClose, EIO, true},
    {WritePath::kRecordStore, HostCall::kLock, ENOLCK},
    {WritePath::kRecordStore, HostCall::kRead, EIO},
    {WritePath::kRecordStore, HostCall::kCreateTemp, ENOSPC},
    {WritePath::kRecordStore, HostCall::kWrite, ENOSPC},
    {WritePath::kRecordStore, HostCall::kChown, EIO},
    {WritePath::kRecordStore, HostCall::kChmod, EIO},
    {WritePath::kRecordStore, HostCall::kSync, EIO},
    {WritePath::kRecordStore, HostCall::kClose, EIO},
    {WritePath::kRecordStore, HostCall::kRename, EXDEV},
    // Written in place first, then whole when that fails.
    {WritePath::kPhraseNumber, HostCall::kWrite, ENOSPC},
    // Unflushed by design: a failed close says no more than a crash would.
    {WritePath::kPhraseNumber, HostCall::kClose, EIO, true},
    {WritePath::kPhraseRewrite, HostCall::kLock, ENOLCK},
    {WritePath::kPhraseRewrite, HostCall::kRead, EIO},
    {WritePath::kPhraseRewrite, HostCall::kCreateTemp, ENOSPC},
    {WritePath::kPhraseRewrite, HostCall::kWrite, ENOSPC},
    {WritePath::kPhraseRewrite, HostCall::kChown, EIO},
    {WritePath::kPhraseRewrite, HostCall::kChmod, EIO},
    {WritePath::kPhraseRewrite, HostCall::kSync, EIO},
    {WritePath::kPhraseRewrite, HostCall::kClose, EIO},
    {WritePath::kPhraseRewrite, HostCall::kRename, EXDEV},
    // Not flushed to the disk: a crash loses only a memory.
    {WritePath::kRecentPicks, HostCall::kLock, ENOLCK},
    {WritePath::kRecentPicks, HostCall::kRead, EIO},
    {WritePath::kRecentPicks, HostCall::kCreateTemp, ENOSPC},
    {WritePath::kRecentPicks, HostCall::kWrite, ENOSPC},
    {WritePath::kRecentPicks, HostCall::kChown, EIO},
    {WritePath::kRecentPicks, HostCall::kChmod, EIO},
    {WritePath::kRecentPicks, HostCall::kClose, EIO},
    {WritePath::kRecentPicks, HostCall::kRename, EXDEV},
    {WritePath::kSetupSave, HostCall::kLock, ENOLCK},
    {WritePath::kSetupSave, HostCall::kRead, EIO},
    {WritePath::kSetupSave, HostCall::kCreateTemp, ENOSPC},
    {WritePath::kSetupSave, HostCall::kWrite, ENOSPC},
    {WritePath::kSetupSave, HostCall::kChown, EIO},
    {WritePath::kSetupSave, HostCall::kChmod, EIO},
    {WritePath::kSetupSave, HostCall::kSync, EIO},
    {WritePath::kSetupSave, HostCall::kClose, EIO},
    {WritePath::kSetupSave, HostCall::kRename, EXDEV},
};

INSTANTIATE_TEST_SUITE_P(Seam, PlannedFaultTest, ::testing::ValuesIn(kPlannedCases),
                         [](const ::testing::TestParamInfo<PlannedCase>& row) {
                           return Identifier(Name(row.param.path)) + "Failing" +
                                  Identifier(Name(row.param.call));
                         });

}  // namespace
}  // namespace pelko
