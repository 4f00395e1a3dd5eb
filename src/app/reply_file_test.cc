/*
 * Checks the outcomes of creating a reply, and the test for names that reading could hang on,
 * against real files, links and pipes in a temporary directory. Besides the returned value, the
 * creation tests look at the disk, since an outcome may be right while something was truncated or
 * made by mistake. Each test makes its own TempDir.
 */
#include "app/reply_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace pelko::app {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

TEST(ReplyFileTest, AMissingReplyIsCreatedEmpty) {
  TempDir dir;
  EXPECT_EQ(CreateReplyIfMissing(dir.Path("reply.txt")), ReplyCreation::kCreated);
  ASSERT_TRUE(fs::is_regular_file(dir.Path("reply.txt")));
  EXPECT_EQ(fs::file_size(dir.Path("reply.txt")), 0u);
}

TEST(ReplyFileTest, AnExistingReplyIsNeverTruncated) {
  TempDir dir;
  dir.Write("reply.txt", "Dear Sir,\r\n");
  EXPECT_EQ(CreateReplyIfMissing(dir.Path("reply.txt")), ReplyCreation::kExisted);
  EXPECT_EQ(dir.Read("reply.txt"), "Dear Sir,\r\n");
}

TEST(ReplyFileTest, OtherOutcomesLeaveEverythingAlone) {
  TempDir dir;
  fs::create_directory(dir.Path("folder"));
  EXPECT_EQ(CreateReplyIfMissing(dir.Path("folder")), ReplyCreation::kExisted);
  EXPECT_TRUE(fs::is_directory(dir.Path("folder")));

  // lstat fails, then open fails with an error other than EEXIST because the parent is missing, so
  // no directory is made either.
  EXPECT_EQ(CreateReplyIfMissing(dir.Path("nowhere/reply.txt")), ReplyCreation::kLeftAlone);
  EXPECT_FALSE(fs::exists(dir.Path("nowhere")));

  EXPECT_EQ(CreateReplyIfMissing(""), ReplyCreation::kLeftAlone);

  // lstat sees the link itself, so a dangling link counts as existing and its target is not
  // created through it.
  fs::create_symlink(dir.Path("gone"), dir.Path("dangling"));
  EXPECT_EQ(CreateReplyIfMissing(dir.Path("dangling")), ReplyCreation::kExisted);
  EXPECT_FALSE(fs::exists(dir.Path("gone")));
}

TEST(ReplyFileTest, OnlyWhatIsNeitherAFileNorADirectoryIsNoFile) {
  TempDir dir;
  fs::create_directory(dir.Path("folder"));
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  // ReplyIsNoFile follows links, so a link must give the answer of its target: false for the file,
  // true for the FIFO.
  fs::create_symlink(dir.Write("reply.txt", "text\r\n"), dir.Path("link"));
  fs::create_symlink(dir.Path("fifo"), dir.Path("link-to-fifo"));
  struct Case {
    std::string name;
    bool no_file;
  };
  const Case cases[] = {
      {dir.Path("reply.txt"), false},
      {dir.Path("link"), false},
      {dir.Path("folder"), false},
      {dir.Path("missing"), false},
      {"", false},
      {dir.Path("fifo"), true},
      {dir.Path("link-to-fifo"), true},
      {"/dev/zero", true},
      {"/dev/null", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplyIsNoFile(c.name), c.no_file) << c.name;
}

}  // namespace
}  // namespace pelko::app
