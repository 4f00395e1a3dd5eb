/*
 * Checks the file lock against real files in a temporary directory. Another party's view of the
 * lock comes from a probe, while renames swap the file under a name so that path and locked inode
 * part ways. The cases cover holding and releasing, locking after a replacement, in-place writes,
 * and names that cannot be locked.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "support/lock_probe.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

using pelko::test_support::FreeForOthers;
using pelko::test_support::TempDir;

TEST(FileLockTest, HeldUntilReleased) {
  TempDir dir;
  std::string name = dir.Write("TAGS", "a\r\n");
  FileLock lock;
  ASSERT_TRUE(LockFile(name, lock).ok());
  EXPECT_TRUE(lock.held());
  EXPECT_FALSE(FreeForOthers(name));
  lock.Release();
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(FreeForOthers(name));
}

TEST(FileLockTest, LocksTheFileTheNameNamesNow) {
  TempDir dir;
  std::string name = dir.Write("TAGS", "old");
  FileLock first;
  ASSERT_TRUE(LockFile(name, first).ok());
  // A rewrite replaces the file while someone else waits for the old one.
  std::string fresh = dir.Write("TAGS.new", "new");
  // The rename puts a new inode under the name, while first still holds its flock on the old one
  // through its open descriptor.
  ASSERT_EQ(std::rename(fresh.c_str(), name.c_str()), 0);
  first.Release();
  FileLock second;
  ASSERT_TRUE(LockFile(name, second).ok());
  EXPECT_FALSE(FreeForOthers(name));
}

TEST(FileLockTest, WritesInPlaceOnlyIntoTheLockedFile) {
  TempDir dir;
  const std::string name = dir.Write("REC", "abcdef");
  struct stat before {};
  ASSERT_EQ(stat(name.c_str(), &before), 0);
  FileLock lock;
  ASSERT_TRUE(LockFile(name, lock).ok());
  // Offset 2 covers "cd", so "abcdef" becomes "abXYef" with its length unchanged.
  ASSERT_TRUE(WriteInPlace(lock, name, 2, "XY").ok());
  EXPECT_EQ(dir.Read("REC"), "abXYef");
  struct stat after {};
  ASSERT_EQ(stat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";

  // Replaced under the lock's holder: the new file is not the locked one.
  const std::string fresh = dir.Write("REC.new", "123456");
  ASSERT_EQ(std::rename(fresh.c_str(), name.c_str()), 0);
  // The lock's descriptor and the freshly opened name now differ in inode, which is refused before
  // a byte is written.
  EXPECT_FALSE(WriteInPlace(lock, name, 2, "XY").ok());
  EXPECT_EQ(dir.Read("REC"), "123456");
  lock.Release();
  EXPECT_FALSE(WriteInPlace(lock, name, 2, "XY").ok()) << "no lock, no write";
  EXPECT_EQ(dir.Read("REC"), "123456");
}

TEST(FileLockTest, MissingAndOtherKindsHoldNothing) {
  TempDir dir;
  FileLock lock;
  Status missing = LockFile(dir.Path("NONE"), lock);
  EXPECT_TRUE(missing.missing());
  EXPECT_FALSE(lock.held());

  // A directory opens read-only without error, so the refusal comes from the file type check after
  // the open.
  Status directory = LockFile(dir.Path(""), lock);
  EXPECT_FALSE(directory.ok() || directory.missing());
  EXPECT_EQ(directory.error(), EISDIR);

  std::string fifo = dir.Path("FIFO");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Status pipe = LockFile(fifo, lock);  // must not wait for a writer
  EXPECT_EQ(pipe.error(), EINVAL);
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace pelko::platform
