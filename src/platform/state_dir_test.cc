/*
 * Checks the choice of state directory as a pure function of two strings, then the directory and
 * file functions against a real file system. Each of the file system tests works in a TempDir of
 * its own and looks at the result through std::filesystem, so the functions are not judged by
 * their own answers alone.
 */
#include "platform/state_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

TEST(StateDirectoryTest, AnAbsoluteXdgStateHomeElseTheHomeFolder) {
  // In the second row the joined text is /var/state//pelko, and folding must leave one slash. In
  // the last two neither value is absolute, so the result is empty.
  const struct {
    const char* xdg_state_home;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/var/state", "/home/ann", "/var/state/pelko"},
      {"/var/state/", "/home/ann", "/var/state/pelko"},
      {"", "/home/ann", "/home/ann/.local/state/pelko"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/pelko"},
      {"/var/state", "", "/var/state/pelko"},
      {"", "/home/ann/", "/home/ann/.local/state/pelko"},
      {"", "", ""},
      {"relative", "also/relative", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StateDirectoryOf(c.xdg_state_home, c.home), c.expected)
        << "XDG_STATE_HOME=" << c.xdg_state_home << " HOME=" << c.home;
  }
}

TEST(StateDirectoryTest, MakesWhatIsMissingForTheUserAlone) {
  TempDir dir;
  const std::string deep = dir.Path("a/b/c");
  fs::create_directory(dir.Path("a"));
  // Mode 0740 differs from the 0700 given to new directories, so a changed mode on the existing
  // one would show.
  fs::permissions(dir.Path("a"), fs::perms::owner_all | fs::perms::group_read);
  ASSERT_TRUE(MakeStateDirectory(deep).ok());
  EXPECT_EQ(fs::status(dir.Path("a")).permissions(), fs::perms::owner_all | fs::perms::group_read)
      << "what was there stays as it was";
  for (const std::string& made : {dir.Path("a/b"), deep}) {
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
  EXPECT_TRUE(MakeStateDirectory(deep + "/").ok()) << "there already";
  dir.Write("file", "");
  // For the file itself mkdir gives EEXIST and the closing stat finds no directory; for a path
  // below it mkdir itself fails with ENOTDIR.
  EXPECT_EQ(MakeStateDirectory(dir.Path("file")).error(), ENOTDIR);
  EXPECT_EQ(MakeStateDirectory(dir.Path("file/below")).error(), ENOTDIR);
}

TEST(StateDirectoryTest, RemovesAFileOrALinkButNoDirectory) {
  TempDir dir;
  const std::string target = dir.Write("target", "kept");
  dir.Write("file", "gone");
  fs::create_symlink(target, dir.Path("link"));
  fs::create_directory(dir.Path("directory"));
  EXPECT_TRUE(RemoveStateFile(dir.Path("file")).ok());
  EXPECT_TRUE(RemoveStateFile(dir.Path("link")).ok());
  EXPECT_TRUE(RemoveStateFile(dir.Path("missing")).ok());
  EXPECT_EQ(RemoveStateFile(dir.Path("directory")).error(), EISDIR);
  EXPECT_FALSE(fs::exists(dir.Path("file")));
  // is_symlink looks at the link itself, where exists would follow it to the target.
  EXPECT_FALSE(fs::is_symlink(dir.Path("link")));
  EXPECT_EQ(dir.Read("target"), "kept");
  EXPECT_TRUE(fs::is_directory(dir.Path("directory")));
}

TEST(StateDirectoryTest, TellsALinkFromWhatItPointsAt) {
  TempDir dir;
  const std::string target = dir.Write("target", "");
  fs::create_symlink(target, dir.Path("link"));
  // The target is never made, so a check that followed the link would find nothing and answer
  // false.
  fs::create_symlink(dir.Path("missing"), dir.Path("dangling"));
  EXPECT_TRUE(IsSymbolicLink(dir.Path("link")));
  EXPECT_TRUE(IsSymbolicLink(dir.Path("dangling")));
  EXPECT_FALSE(IsSymbolicLink(target));
  EXPECT_FALSE(IsSymbolicLink(dir.Path("missing")));
}

}  // namespace
}  // namespace pelko::platform
