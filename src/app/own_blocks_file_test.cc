/*
 * Runs the load and save of the memory file on real files in a temporary directory. Most tests
 * save through a path and compare what LoadOwnBlocks then returns with OwnBlockOf of the same
 * bytes. The last one forks processes that save to one file together, to test the locking.
 */
#include "app/own_blocks_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace pelko::app {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

TEST(OwnBlocksFileTest, ABlockSavedIsLoadedAndTheDirectoryIsMade) {
  TempDir dir;
  const std::string path = OwnBlocksFileIn(dir.Path("state/pelko"));
  EXPECT_EQ(path, dir.Path("state/pelko/own-blocks"));
  EXPECT_EQ(LoadOwnBlocks(path), std::vector<OwnBlock>());
  SaveOwnBlock(path, "-- \nfirst\n");
  SaveOwnBlock(path, "-- \nsecond\n");
  EXPECT_EQ(LoadOwnBlocks(path),
            (std::vector<OwnBlock>{OwnBlockOf("-- \nsecond\n"), OwnBlockOf("-- \nfirst\n")}));
  // The mask leaves the nine permission bits, so a set-group-ID bit taken over from the parent
  // directory does not matter. The directory must be 0700.
  EXPECT_EQ(fs::status(dir.Path("state/pelko")).permissions() & fs::perms::all,
            fs::perms::owner_all);
}

TEST(OwnBlocksFileTest, NoDirectoryIsNoMemory) {
  EXPECT_EQ(OwnBlocksFileIn(""), "");
  EXPECT_EQ(LoadOwnBlocks(""), std::vector<OwnBlock>());
  SaveOwnBlock("", "-- \nx\n");  // nothing to write, nothing happens
}

TEST(OwnBlocksFileTest, ADamagedMemoryIsReplacedByTheNewBlock) {
  TempDir dir;
  // The first text lacks the format line. The second is over 20000 bytes, past the limit of 16384,
  // so it is refused by size before its number is parsed.
  for (const std::string& damaged :
       {std::string("garbage"), "pelko own blocks 1\n" + std::string(20000, '1') + " 1\n"}) {
    const std::string path = dir.Write("own-blocks", damaged);
    EXPECT_EQ(LoadOwnBlocks(path), std::vector<OwnBlock>());
    SaveOwnBlock(path, "b\n");
    EXPECT_EQ(LoadOwnBlocks(path), std::vector<OwnBlock>{OwnBlockOf("b\n")});
  }
}

TEST(OwnBlocksFileTest, ALinkInItsPlaceIsReplacedNeverFollowed) {
  TempDir dir;
  // The target is a valid memory with one block, so an empty load below shows that the link itself
  // was refused, not the text behind it.
  const std::string target =
      dir.Write("elsewhere", "pelko own blocks 1\n" + std::to_string(2) + " 7\n");
  const std::string path = dir.Path("own-blocks");
  fs::create_symlink(target, path);
  EXPECT_EQ(LoadOwnBlocks(path), std::vector<OwnBlock>());
  SaveOwnBlock(path, "b\n");
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(LoadOwnBlocks(path), std::vector<OwnBlock>{OwnBlockOf("b\n")});
  EXPECT_EQ(dir.Read("elsewhere"), "pelko own blocks 1\n2 7\n");
}

// Runs that sign at the same time take turns on the file: no block is lost.
TEST(OwnBlocksFileTest, RunsSigningAtOnceKeepEveryBlock) {
  TempDir dir;
  // The state directory does not exist yet, so the children also compete to make it.
  const std::string path = dir.Path("state/own-blocks");
  constexpr int kRuns = 8;
  constexpr int kBlocksEach = 10;
  std::vector<pid_t> children;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < kBlocksEach; ++i) {
        // Each block has its own text, "0/0" to "7/9". These 80 stay under kOwnBlocksKept, so a
        // smaller count at the end means a lost write.
        SaveOwnBlock(path, std::to_string(run) + "/" + std::to_string(i) + "\n");
      }
      // _exit skips destructors and exit handlers, so a child does not run the destructor of dir
      // while others still use the directory.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(LoadOwnBlocks(path).size(), static_cast<std::size_t>(kRuns * kBlocksEach));
}

}  // namespace
}  // namespace pelko::app
