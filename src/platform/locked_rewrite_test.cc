#include "platform/locked_rewrite.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/lock_probe.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

namespace fs = std::filesystem;
using pelko::test_support::FreeForOthers;
using pelko::test_support::TempDir;

// Where the file the change sees and writes is, and what is left there.
TEST(RewriteLockedTest, AFileNotThereIsMadeWhereTheLinkRuleSaysAndLockedThere) {
  struct Case {
    const char* name;
    bool link;            // the name is a link to lists/TAGS.TXT, which is not there
    std::string written;  // what the change returns
  };
  const Case cases[] = {
      {"a missing file", false, "one\n"},
      {"a link to a file not made yet", true, "one\n"},
      {"a missing file left empty", false, ""},
      {"a link left empty", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir.path() / "lists");
    const std::string name = dir.Path("PELKO.TAG");
    const std::string target = c.link ? dir.Path("lists/TAGS.TXT") : name;
    if (c.link) fs::create_symlink("lists/TAGS.TXT", name);
    bool locked_while_changed = false;
    const Status status = RewriteLocked(name, [&](std::string_view bytes) {
      EXPECT_EQ(bytes, "");
      // Made before the change, and held: another run waits for its turn.
      locked_while_changed = fs::exists(target) && !FreeForOthers(target);
      return c.written;
    });
    EXPECT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(locked_while_changed);
    EXPECT_EQ(fs::is_symlink(name), c.link);
    // Nothing written into a file made for the change: it goes again.
    EXPECT_EQ(fs::exists(target), !c.written.empty());
    if (!c.written.empty()) {
      EXPECT_EQ(TempDir::ReadFileBytes(target), c.written);
    }
  }
}

// A file made for a rewrite whose write fails goes again, whichever step of
// the write failed; the change's bytes are nowhere.
TEST(RewriteLockedTest, AFileMadeForAWriteThatFailsGoesAgain) {
  for (const HostCall call : {HostCall::kCreateTemp, HostCall::kWrite, HostCall::kSync,
                              HostCall::kClose, HostCall::kRename}) {
    SCOPED_TRACE(static_cast<int>(call));
    TempDir dir;
    const std::string name = dir.Path("PELKO.TAG");
    const FaultPlan faults{{{call, name, EIO}}};
    const Status status = RewriteLocked(
        name, [](std::string_view) { return std::string("one\n"); }, NameCase::kBlind,
        Flush::kToDisk, &faults);
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(fs::is_empty(dir.path())) << "neither the file nor a temporary is left";
  }
}

}  // namespace
}  // namespace pelko::platform
