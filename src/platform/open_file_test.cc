/*
 * Runs the regular-file services against real files, folders, FIFOs and links, made in a fresh
 * TempDir by each test. Where the outcome hangs on permissions or owners, the parent sets those up
 * first, the calls run in a child process, and the parent looks at the file's contents afterwards.
 * The child's function returns 0 for success and a different number for each check that fails, so
 * the exit code tells which one it was.
 */
#include "platform/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

TEST(OpenRegularFileTest, OpensOnlyARegularFileAndNeverWaits) {
  TempDir dir;
  const std::string reply = dir.Write("reply.txt", "text\r\n");
  fs::create_directory(dir.Path("folder"));
  // Nothing ever opens the other end, so a read-only open without O_NONBLOCK would hang the test
  // here.
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  fs::create_symlink(reply, dir.Path("link"));
  fs::create_symlink(dir.Path("fifo"), dir.Path("link-to-fifo"));
  struct Case {
    std::string path;
    Status::Kind kind;
    int error;
  };
  // A path that runs through a regular file (ENOTDIR) counts as missing, just like ENOENT. The
  // link to the FIFO must give the same error as the FIFO itself, since the kind is judged at the
  // end of the chain.
  const Case cases[] = {
      {reply, Status::Kind::kOk, 0},
      {dir.Path("link"), Status::Kind::kOk, 0},
      {dir.Path("missing"), Status::Kind::kMissing, ENOENT},
      {dir.Path("reply.txt/below"), Status::Kind::kMissing, ENOTDIR},
      {"", Status::Kind::kMissing, ENOENT},
      {dir.Path("folder"), Status::Kind::kFailed, EISDIR},
      {dir.Path("fifo"), Status::Kind::kFailed, EINVAL},
      {dir.Path("link-to-fifo"), Status::Kind::kFailed, EINVAL},
      {"/dev/null", Status::Kind::kFailed, EINVAL},
  };
  for (FileAccess access : {FileAccess::kRead, FileAccess::kUpdate}) {
    for (const Case& c : cases) {
      OpenedFile file;
      const Status opened = OpenRegularFile(c.path, access, file);
      EXPECT_EQ(opened.kind(), c.kind) << c.path;
      EXPECT_EQ(opened.error(), c.error) << c.path;
      // OpenRegularFile resets file on entry and hands the descriptor over only after fstat has
      // shown a regular file, so a refusal leaves the handle closed.
      EXPECT_EQ(file.handle.is_open(), opened.ok()) << c.path;
      // What the start of a run checks, without opening anything.
      const Status checked = CheckRegularFile(c.path);
      EXPECT_EQ(checked.kind(), c.kind) << c.path;
      EXPECT_EQ(checked.error(), c.error) << c.path;
      // The messages can be compared because no name is passed above: OpenRegularFile then uses
      // the path in its text, as CheckRegularFile does.
      EXPECT_EQ(checked.message(), opened.message()) << c.path;
    }
  }
  OpenedFile file;
  ASSERT_TRUE(OpenRegularFile(reply, FileAccess::kRead, file).ok());
  // Four letters plus CR and LF: the size counts raw bytes.
  EXPECT_EQ(file.size, 6);
  EXPECT_TRUE(file.readable);
  // The message carries the given name instead of the path. The file still open from the read
  // above is closed by the reset at the start of this call.
  const Status fifo = OpenRegularFile(dir.Path("fifo"), FileAccess::kRead, file, "FIFO");
  EXPECT_EQ(fifo.message(), "FIFO: not a regular file");
  const Status folder = OpenRegularFile(dir.Path("folder"), FileAccess::kRead, file, "DIR");
  EXPECT_EQ(folder.message(), "DIR: Is a directory");
}

TEST(OpenRegularFileTest, UpdateOpensAFileTheUserMayOnlyWrite) {
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const std::string path = dir.Write("reply.txt", "text");
  // Write permission without read makes the O_RDWR open fail with EACCES, which sends
  // OpenRegularFile to its second try with O_WRONLY. That holds only for a user without root's
  // rights.
  ASSERT_EQ(chmod(path.c_str(), 0222), 0);
  EXPECT_EQ(test_support::RunInChild(true,
                                     [&] {
                                       OpenedFile file;
                                       if (!OpenRegularFile(path, FileAccess::kUpdate, file).ok())
                                         return 1;
                                       if (file.readable) return 2;
                                       // Offset 4 is the end of "text", so the plus sign is
                                       // appended and nothing is overwritten.
                                       return WriteAllAt(file.handle, 4, "+") == 0 ? 0 : 3;
                                     }),
            0);
  // Read back by a test that may not be root.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(dir.Read("reply.txt"), "text+");
}

TEST(OpenRegularFileTest, ALinkPlantedInASharedDirectoryIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant links of other users";
  TempDir dir;
  const uid_t victim = test_support::kUnprivilegedId;
  // A third id, neither the user who follows the link nor root, who owns the directory made below;
  // a link of either of those would be accepted.
  const uid_t stranger = victim - 1;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  const std::string target = dir.Write("victim.txt", "victim's");
  ASSERT_EQ(chown(target.c_str(), victim, victim), 0);
  fs::create_directory(dir.Path("tmp"));
  // Sticky and world-writable together are what makes the link rule look at owners. The outer
  // directory is 0755, so links there would not be questioned.
  ASSERT_EQ(chmod(dir.Path("tmp").c_str(), 01777), 0);
  fs::create_symlink(target, dir.Path("tmp/stranger's"));
  // lchown changes the link itself; chown would go through it and give victim.txt to the stranger.
  ASSERT_EQ(lchown(dir.Path("tmp/stranger's").c_str(), stranger, stranger), 0);
  fs::create_symlink(target, dir.Path("tmp/victim's"));
  ASSERT_EQ(lchown(dir.Path("tmp/victim's").c_str(), victim, victim), 0);

  const std::string refused = dir.Path("tmp/stranger's");
  const test_support::ChildRun run =
      test_support::RunInChildWithReport(true, [&](std::string& report) {
        OpenedFile file;
        for (FileAccess access : {FileAccess::kRead, FileAccess::kUpdate}) {
          const Status opened = OpenRegularFile(refused, access, file);
          if (opened.error() != EACCES || file.handle.is_open()) return 1;
          report = opened.message();
        }
        // The report holds the message of the last refused open, and the check that opens nothing
        // must word its refusal the same way.
        if (CheckRegularFile(refused).message() != report) return 2;
        // CreateFileIfMissing looks with lstat, which sees the link and not its target, so it
        // answers before the link rule comes into play.
        if (CreateFileIfMissing(refused) != Creation::kExisted) return 3;
        // The user's own link is followed.
        return OpenRegularFile(dir.Path("tmp/victim's"), FileAccess::kUpdate, file).ok() ? 0 : 4;
      });
  EXPECT_EQ(run.code, 0) << run.report;
  EXPECT_EQ(run.report, refused +
                            ": a link in a shared directory that belongs to another user is "
                            "not followed");
  EXPECT_EQ(dir.Read("victim.txt"), "victim's");
}

TEST(CreateFileIfMissingTest, CreatesOnlyWhereNothingIs) {
  TempDir dir;
  EXPECT_EQ(CreateFileIfMissing(dir.Path("reply.txt")), Creation::kCreated);
  ASSERT_TRUE(fs::is_regular_file(dir.Path("reply.txt")));
  EXPECT_EQ(fs::file_size(dir.Path("reply.txt")), 0u);

  dir.Write("reply.txt", "Dear Sir,\r\n");
  EXPECT_EQ(CreateFileIfMissing(dir.Path("reply.txt")), Creation::kExisted);
  EXPECT_EQ(dir.Read("reply.txt"), "Dear Sir,\r\n") << "never truncated";

  fs::create_directory(dir.Path("folder"));
  EXPECT_EQ(CreateFileIfMissing(dir.Path("folder")), Creation::kExisted);
  EXPECT_TRUE(fs::is_directory(dir.Path("folder")));

  // The open fails with ENOENT because the parent is missing; only EEXIST at that point would be
  // reported as kExisted.
  EXPECT_EQ(CreateFileIfMissing(dir.Path("nowhere/reply.txt")), Creation::kLeftAlone);
  EXPECT_FALSE(fs::exists(dir.Path("nowhere")));
  EXPECT_EQ(CreateFileIfMissing(""), Creation::kLeftAlone);

  // A link to nothing is not made into a file through it.
  fs::create_symlink(dir.Path("gone"), dir.Path("dangling"));
  EXPECT_EQ(CreateFileIfMissing(dir.Path("dangling")), Creation::kExisted);
  EXPECT_FALSE(fs::exists(dir.Path("gone")));
}

TEST(FileHandleTest, ClosesItselfOnceAndMovesOwnership) {
  TempDir dir;
  const std::string path = dir.Write("f.txt", "abc");
  int fd = -1;
  {
    FileHandle outer;
    {
      FileHandle inner(open(path.c_str(), O_RDONLY | O_CLOEXEC));
      fd = inner.fd();
      ASSERT_GE(fd, 0);
      outer = std::move(inner);
      EXPECT_FALSE(inner.is_open());  // NOLINT(bugprone-use-after-move): the point
    }
    // F_GETFD fails on a closed descriptor, so any other result shows that inner's destructor,
    // left with -1, closed nothing.
    EXPECT_NE(fcntl(fd, F_GETFD), -1) << "still open after the moved-from handle went";
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);

  FileHandle handle(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(handle.Close(), 0);
  EXPECT_FALSE(handle.is_open());
  EXPECT_EQ(handle.Close(), 0) << "a second close does nothing";
}

TEST(FileHandleTest, ReadsAndWritesAtOffsets) {
  TempDir dir;
  const std::string path = dir.Write("f.txt", "0123456789");
  OpenedFile file;
  ASSERT_TRUE(OpenRegularFile(path, FileAccess::kUpdate, file).ok());
  std::string bytes(3, '\0');
  EXPECT_EQ(ReadExactlyAt(file.handle, 7, bytes), 0);
  EXPECT_EQ(bytes, "789");
  // The first pread yields the two bytes at 8 and 9, the next one returns 0 with a byte still
  // wanted, and that becomes EIO.
  EXPECT_EQ(ReadExactlyAt(file.handle, 8, bytes), EIO) << "the file ends first";
  // Writing two bytes at offset 10, the old end, grows the file to 12; cutting it to 11 then drops
  // the b and keeps the a.
  EXPECT_EQ(WriteAllAt(file.handle, 10, "ab"), 0);
  EXPECT_EQ(TruncateFile(file.handle, 11), 0);
  EXPECT_EQ(SyncFile(file.handle), 0);
  EXPECT_EQ(file.handle.Close(), 0);
  EXPECT_EQ(dir.Read("f.txt"), "0123456789a");
}

}  // namespace
}  // namespace pelko::platform
