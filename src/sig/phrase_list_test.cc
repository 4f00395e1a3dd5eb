/*
 * Checks loading, saving and editing of the tag-phrase list, mostly by writing a file, loading it,
 * and comparing the phrases or the bytes saved afterwards. The save tests set PhrasesModified by
 * hand, because the append and replace calls leave it alone and a save without it writes nothing.
 * Two of them make the write fail, one through permissions and one through a directory in the
 * file's place.
 */
#include "sig/phrase_list.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::sig {
namespace {

// Reads through the 1-based numbers, so PhraseCount and ReadPhrase are exercised along with the
// parser.
std::vector<std::string> Texts(const TagPhraseList& list) {
  std::vector<std::string> out;
  for (uint16_t n = 1; n <= list.PhraseCount(); ++n) out.push_back(ReadPhrase(list, n).str());
  return out;
}

struct FileCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> phrases;
};

TEST(LoadPhraseListTest, FileFormats) {
  // The 255 characters a phrase keeps, then 45 to be dropped; a cut one place too late would show
  // a "b".
  const std::string long_line = std::string(255, 'a') + std::string(45, 'b');
  const std::vector<FileCase> cases = {
      {"cr lf", "one\r\ntwo\r\n", {"one", "two"}},
      {"cr only", "one\rtwo\r", {"one", "two"}},
      {"last line without cr", "one\r\ntwo", {"one", "two"}},
      {"comments",
       "; c1\r\n   ;indented comment\r\nreal; not a comment\r\n;last",
       {"real; not a comment"}},
      {"leading tab and blanks skipped", "\t  x y \r\n", {"x y "}},
      {"empty lines", "\r\n\r\n  \r\na\r\n\r\n", {"a"}},
      {"300 characters", long_line + "\r\nnext\r\n", {std::string(255, 'a'), "next"}},
      {"line feeds only", "one\ntwo\nthree\n", {"one\ntwo\nthree\n"}},
      {"byte 26 in the middle", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"byte 26 at a line start", "one\r\n\x1Atwo\r\n", {"one"}},
      {"control characters inside", "a\x01\tb\r\n", {"a\x01\tb"}},
      {"empty", "", {}},
      {"only comments and blanks", " \r\n;x\r\n\t\r\n", {}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    pelko::test_support::TempDir dir;
    TagPhraseList list;
    EXPECT_EQ(LoadPhraseList(list, dir.Write("TAGS.TXT", c.bytes)).kind, Status::Kind::kOk);
    EXPECT_EQ(Texts(list), c.phrases);
    // The cases are all far below MaxPhrases, so whatever the parser skips or cuts must not turn
    // up as a tail.
    EXPECT_TRUE(list.unloaded_tail.empty());
  }
}

TEST(LoadPhraseListTest, MissingFileGivesAnEmptyList) {
  pelko::test_support::TempDir dir;
  TagPhraseList list;
  // Gives the failed load something to clear; an empty list beforehand would prove nothing.
  ASSERT_TRUE(AppendPhrase(list, "left over"));
  EXPECT_EQ(LoadPhraseList(list, dir.Path("NONE.TXT")).kind, Status::Kind::kMissing);
  EXPECT_EQ(list.PhraseCount(), 0);
  EXPECT_NE(LoadPhraseList(list, dir.path().string()).kind, Status::Kind::kOk);  // a directory
  EXPECT_EQ(list.PhraseCount(), 0);
}

TEST(SavePhraseListTest, UnchangedListLeavesTheFileAlone) {
  pelko::test_support::TempDir dir;
  // Holds a comment, an empty line and a last line without a carriage return, none of which a
  // rewrite would reproduce, so equal bytes show that no write took place.
  const std::string bytes = "; comment\r\none\r\n\r\ntwo\n";
  const std::string name = dir.Write("TAGS.TXT", bytes);
  TagPhraseList list;
  LoadPhraseList(list, name);
  EXPECT_TRUE(SavePhraseList(list, name).ok());
  EXPECT_EQ(dir.Read("TAGS.TXT"), bytes);
  EXPECT_EQ(list.PhraseCount(), 0);  // released
}

TEST(SavePhraseListTest, ChangedListIsRewrittenWithoutComments) {
  pelko::test_support::TempDir dir;
  const std::string name = dir.Write("TAGS.TXT", "; comment\r\none\r\n\r\ntwo\n\x1Agarbage");
  TagPhraseList list;
  LoadPhraseList(list, name);
  ASSERT_TRUE(AppendPhrase(list, "three"));
  ASSERT_TRUE(ReplacePhrase(list, 1, "uno"));
  list.PhrasesModified = true;
  EXPECT_TRUE(SavePhraseList(list, name).ok());
  // The line feed after "two" belongs to the phrase, as no carriage return stood before it, and
  // the save adds its own CR LF. The comment, the empty line and the bytes from 26 on are gone.
  EXPECT_EQ(dir.Read("TAGS.TXT"), "uno\r\ntwo\n\r\nthree\r\n");
  EXPECT_EQ(list.PhraseCount(), 0);
}

TEST(SavePhraseListTest, FailedWriteKeepsTheOldFile) {
  pelko::test_support::TempDir dir;
  const std::string name = dir.Write("SUB/TAGS.TXT", "one\r\n");
  TagPhraseList list;
  LoadPhraseList(list, name);
  ASSERT_TRUE(AppendPhrase(list, "two"));
  list.PhrasesModified = true;
  namespace fs = std::filesystem;
  // Others keep read and search rights here so that a child running as another user can still
  // reach SUB; SUB itself loses write permission even for its owner.
  fs::permissions(dir.path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.path() / "SUB", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  // A directory nobody may write to; as an unprivileged user when the tests
  // run as root, whom permissions would not stop.
  const int saved = pelko::test_support::RunInChild(
      true, [&] { return SavePhraseList(list, name).ok() ? 1 : 0; });
  // The child gives 0 when the save failed and 1 when it went through.
  EXPECT_EQ(saved, 0) << "the save must fail";
  EXPECT_EQ(dir.Read("SUB/TAGS.TXT"), "one\r\n");
}

TEST(SavePhraseListTest, WriteFailureIsReportedAndThePhrasesReleased) {
  pelko::test_support::TempDir dir;
  // A directory that is not empty stands where the file should go, which fails the write without
  // relying on permissions.
  std::filesystem::create_directories(dir.path() / "TAGS.TXT" / "inside");
  TagPhraseList list;
  ASSERT_TRUE(AppendPhrase(list, "one"));
  list.PhrasesModified = true;
  EXPECT_FALSE(SavePhraseList(list, dir.Path("TAGS.TXT")).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "TAGS.TXT" / "inside"));
  EXPECT_EQ(list.PhraseCount(), 0);
}

// Mend: phrases beyond the 8192nd are not loaded but are written back after
// the loaded ones, byte for byte.
TEST(SavePhraseListTest, MoreThanMaxPhrasesRoundTrip) {
  pelko::test_support::TempDir dir;
  std::string head;
  for (int i = 1; i <= MaxPhrases; ++i) head += "phrase " + std::to_string(i) + "\r\n";
  // Includes a comment, an empty line and a lone line feed, which parsing would drop or treat
  // specially, to show that the tail is kept as raw bytes.
  const std::string tail = "phrase 8193\r\n; a comment\r\n\r\n  phrase 8194\nstill 8194\r\nlast";
  // The empty line and two blanks before the tail are skipped before the list is found full, so
  // they are not part of it. The literal is broken after \x1A because the "a" of "after" would be
  // read as another hex digit.
  const std::string name = dir.Write("TAGS.TXT", head + "\r\n  " + tail +
                                                     "\x1A"
                                                     "after the end");
  TagPhraseList list;
  LoadPhraseList(list, name);
  ASSERT_EQ(list.PhraseCount(), MaxPhrases);
  EXPECT_EQ(ReadPhrase(list, MaxPhrases).str(), "phrase 8192");
  EXPECT_EQ(list.unloaded_tail, tail);
  EXPECT_FALSE(AppendPhrase(list, "no room"));
  ASSERT_TRUE(ReplacePhrase(list, 2, "second"));
  list.PhrasesModified = true;
  EXPECT_TRUE(SavePhraseList(list, name).ok());

  std::string expected = head;
  // Replaces 8 characters, the length of "phrase 2", so the CR LF found with it stays.
  expected.replace(expected.find("phrase 2\r\n"), 8, "second");
  EXPECT_EQ(dir.Read("TAGS.TXT"), expected + tail);

  // A second load must split the file at the same place, or repeated rewrites would shift phrases
  // between list and tail.
  TagPhraseList again;
  LoadPhraseList(again, name);
  EXPECT_EQ(again.PhraseCount(), MaxPhrases);
  EXPECT_EQ(again.unloaded_tail, tail);
}

TEST(TagPhraseListTest, AppendAndReplaceRefuseEmptyTextAndBadNumbers) {
  TagPhraseList list;
  EXPECT_EQ(list.phrases.capacity(), MaxPhrases);
  EXPECT_FALSE(AppendPhrase(list, ""));
  EXPECT_TRUE(AppendPhrase(list, std::string(300, 'x')));
  EXPECT_EQ(ReadPhrase(list, 1).size(), 255u);
  EXPECT_FALSE(ReplacePhrase(list, 1, ""));
  EXPECT_FALSE(ReplacePhrase(list, 0, "x"));
  // One past the only phrase: replacing never appends.
  EXPECT_FALSE(ReplacePhrase(list, 2, "x"));
  EXPECT_TRUE(ReplacePhrase(list, 1, "short"));
  EXPECT_EQ(Texts(list), std::vector<std::string>{"short"});
  EXPECT_FALSE(HasPhrase(list, 0));
  EXPECT_TRUE(HasPhrase(list, 1));
  EXPECT_FALSE(HasPhrase(list, 2));
  EXPECT_FALSE(list.PhrasesModified);
}

}  // namespace
}  // namespace pelko::sig
