#include "platform/locked_rewrite.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

namespace fs = std::filesystem;
using pelko::test_support::TempDir;

// Whether another process could take the lock of the file at once.
bool FreeForOthers(const std::string& name) {
  pid_t child = fork();
  if (child == 0) {
    int fd = ::open(name.c_str(), O_RDONLY);
    _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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

TEST(RewriteLockedTest, AFileMadeForAWriteThatFailsGoesAgain) {
  TempDir dir;
  fs::create_directory(dir.path() / "d");
  fs::permissions(dir.path() / "d", fs::perms::all);
  const std::string name = dir.Path("d/PELKO.TAG");
  // Permissions stop only an unprivileged user: the rewrite runs as one.
  const int code = test_support::RunInChild(true, [&] {
    const Status status = RewriteLocked(name, [&](std::string_view) {
      // The directory turns read-only once the file is made: the new file
      // cannot be put in its place.
      fs::permissions(dir.path() / "d", fs::perms::owner_read | fs::perms::owner_exec);
      return std::string("one\n");
    });
    return status.ok() ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  fs::permissions(dir.path() / "d", fs::perms::all);
  EXPECT_TRUE(fs::is_empty(dir.path() / "d"));
}

}  // namespace
}  // namespace pelko::platform
