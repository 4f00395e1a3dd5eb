/*
 * Takes the memory file through whole rounds in temporary directories: a path and key are made for
 * a tag-phrase file, the memory is loaded, picks are remembered, and the result is saved and
 * loaded again. Load and save share one RecentPicksFile, because the load notes in it whether the
 * save must put a new file in place of what it found. Neither call reports a failure, so the tests
 * judge by what is on disk and by what a later load returns.
 */
#include "phrases/recent_picks_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::phrases {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

// The last phrase given ends up first in the memory. PhraseCount sets the window: 5 keeps two
// picks, while 1 keeps none and so leaves changed false.
RecentPicks Picked(std::initializer_list<const char*> phrases, uint16_t PhraseCount) {
  RecentPicks recent;
  for (const char* phrase : phrases) RememberPick(recent, phrase, PhraseCount);
  return recent;
}

// Counts line ends, so a last line without one would not be counted.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(RecentPicksFileTest, EachTagPhraseFileHasItsOwnMemory) {
  TempDir dir;
  const std::string state = dir.Path("state/pelko");  // neither is there yet
  const std::string tags = dir.Write("tags.txt", "");
  const std::string other = dir.Write("other.txt", "");
  RecentPicksFile file = RecentPicksFileFor(state, tags);
  RecentPicksFile other_file = RecentPicksFileFor(state, other);
  EXPECT_EQ(file.key, tags);
  EXPECT_EQ(fs::path(file.path).parent_path(), state);
  // The prefix "recent-" has 7 characters, and a 64-bit hash gives 16 hex digits.
  EXPECT_EQ(fs::path(file.path).filename().string().size(), 7u + 16u) << file.path;
  EXPECT_NE(file.path, other_file.path);

  RecentPicks recent;
  // Five phrases make a window of 2, so of the 50 picks only the last two stay: "Phrase 4", then
  // "Phrase 3".
  for (int i = 0; i < 50; ++i) RememberPick(recent, "Phrase " + std::to_string(i % 5), 5);
  SaveRecentPicks(file, recent);
  EXPECT_EQ(LoadRecentPicks(file).hashes, recent.hashes);
  // The format line and the path line, then one line for each of the two hashes.
  EXPECT_EQ(Lines(TempDir::ReadFileBytes(file.path)), 2 + 2) << "no more than the window needs";
  EXPECT_TRUE(LoadRecentPicks(other_file).hashes.empty());
  // Both levels were missing, and each must be made for the owner alone.
  for (const std::string& made : {dir.Path("state"), state}) {
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  }
}

TEST(RecentPicksFileTest, TheKeyIsTheFileAsTheLoaderFindsIt) {
  TempDir dir;
  const std::string tags = dir.Write("Tags/phrases.txt", "");
  // PC mode stores the name in upper case; the loader finds the file in any case.
  EXPECT_EQ(RecentPicksFileFor(dir.Path("state"), dir.Path("TAGS/PHRASES.TXT")).key, tags);
  EXPECT_EQ(RecentPicksFileFor(dir.Path("state"), dir.Path("Tags/../Tags/phrases.txt")).key, tags);
  // A name that leads to no file still gets a key, its full path.
  EXPECT_EQ(RecentPicksFileFor(dir.Path("state"), "some/tags.txt").key,
            platform::ExpandPath("some/tags.txt"));
}

TEST(RecentPicksFileTest, NothingIsWrittenWithoutAPlaceOrAChange) {
  TempDir dir;
  const std::string tags = dir.Write("tags.txt", "");
  for (RecentPicksFile file :
       {RecentPicksFileFor("", tags), RecentPicksFileFor(dir.Path("s"), "")}) {
    EXPECT_TRUE(file.path.empty());
    EXPECT_TRUE(LoadRecentPicks(file).hashes.empty());
    // These picks did change the memory, so the empty path alone must stop the write.
    SaveRecentPicks(file, Picked({"a", "b"}, 5));
  }
  RecentPicksFile file = RecentPicksFileFor(dir.Path("s"), tags);
  // A list of one phrase has a window of 0: nothing is remembered, changed stays false, and the
  // save returns before it makes the directory.
  SaveRecentPicks(file, Picked({"only"}, 1));
  SaveRecentPicks(file, LoadRecentPicks(file));
  EXPECT_FALSE(fs::exists(dir.Path("s"))) << "no pick changed the memory";
}

TEST(RecentPicksFileTest, ADamagedFileIsNoMemoryAndTheNextWriteReplacesIt) {
  std::string binary;
  // 7 and 256 share no factor, so the bytes run through all 256 values, 16 times over. At 4096
  // bytes the text is under the size limit and reaches the parser.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 7);
  std::string huge = "pelko recent picks 1\npath /x\n";
  while (huge.size() <= kMaxRecentPicksBytes) huge += "0123456789abcdef\n";
  const struct {
    const char* what;
    std::string bytes;
    // Readable and writable by anyone unless the case says otherwise.
    fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    bool directory = false;
  } cases[] = {
      {"garbage", "ten picks ago\n"},
      {"binary", binary},
      {"another file's memory", "pelko recent picks 1\npath /elsewhere\n0123456789abcdef\n"},
      {"too long", huge},
      {"unreadable", "pelko recent picks 1\n", fs::perms::none},
      {"a directory in its place", "", fs::perms::all, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string tags = dir.Write("tags.txt", "");
    fs::create_directories(dir.Path("state"));
    RecentPicksFile file = RecentPicksFileFor(dir.Path("state"), tags);
    if (c.directory) {
      // The entry inside keeps the directory from being empty, and shows later whether it was
      // touched.
      fs::create_directories(file.path + "/inside");
    } else {
      dir.Write("state/" + fs::path(file.path).filename().string(), c.bytes);
    }
    fs::permissions(file.path, c.perms);
    // Unprivileged, so that permissions hold when the tests run as root.
    fs::permissions(dir.path(), fs::perms::all);
    // The child must be able to remove and create files here, whatever the permissions of the
    // memory file itself.
    fs::permissions(dir.Path("state"), fs::perms::all);
    const int loaded = pelko::test_support::RunInChild(true, [&] {
      RecentPicksFile run_file = RecentPicksFileFor(dir.Path("state"), tags);
      // A failed read sets run_file.replace, which the save below needs to know that it must
      // remove the old file first.
      RecentPicks recent = LoadRecentPicks(run_file);
      const auto size = static_cast<int>(recent.hashes.size());
      RememberPick(recent, "picked", 5);
      SaveRecentPicks(run_file, recent);
      return size;
    });
    EXPECT_EQ(loaded, 0) << c.what;
    if (c.directory) {
      EXPECT_TRUE(fs::exists(file.path + "/inside")) << c.what << ": a directory is left alone";
      EXPECT_TRUE(LoadRecentPicks(file).hashes.empty()) << c.what;
    } else {
      // Just the new pick: the damaged bytes add nothing, neither at the load nor when the save
      // merges with what is on disk.
      EXPECT_EQ(LoadRecentPicks(file).hashes, std::vector<uint64_t>{PhraseHash("picked")})
          << c.what;
    }
  }
}

TEST(RecentPicksFileTest, ALinkInItsPlaceIsReplacedNeverWrittenThrough) {
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a link to nothing" : "a link to the user's file");
    TempDir dir;
    const std::string tags = dir.Write("tags.txt", "");
    // The dangling case names a file that is never made, so a write that followed the link would
    // create it.
    const std::string notes = dangling ? dir.Path("notes.txt") : dir.Write("notes.txt", "mine\n");
    fs::create_directories(dir.Path("state"));
    RecentPicksFile file = RecentPicksFileFor(dir.Path("state"), tags);
    fs::create_symlink(notes, file.path);
    RecentPicks recent = LoadRecentPicks(file);
    EXPECT_TRUE(recent.hashes.empty());
    RememberPick(recent, "picked", 5);
    SaveRecentPicks(file, recent);
    // The link's target is as it was: still there, or still missing.
    EXPECT_EQ(fs::exists(notes), !dangling);
    if (!dangling) {
      EXPECT_EQ(dir.Read("notes.txt"), "mine\n");
    }
    EXPECT_FALSE(fs::is_symlink(file.path));
    EXPECT_EQ(LoadRecentPicks(file).hashes, std::vector<uint64_t>{PhraseHash("picked")});
  }
}

TEST(RecentPicksFileTest, AStateDirectoryThatCannotBeMadeIsNoError) {
  TempDir dir;
  const std::string tags = dir.Write("tags.txt", "");
  // A regular file stands where a parent directory is needed, so the state directory cannot be
  // made below it.
  dir.Write("blocked", "a file where the directory would go");
  RecentPicksFile file = RecentPicksFileFor(dir.Path("blocked/pelko"), tags);
  EXPECT_TRUE(LoadRecentPicks(file).hashes.empty());
  // The memory has changed and the path is not empty, so the save does get as far as making the
  // directory, and gives up there.
  SaveRecentPicks(file, Picked({"a", "b"}, 5));
  EXPECT_EQ(dir.Read("blocked"), "a file where the directory would go");
}

}  // namespace
}  // namespace pelko::phrases
