#include "phrases/phrase_list.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/in_child.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace pelko::phrases {
namespace {

using test_support::Repeat;
std::vector<std::string> Texts(const TagPhraseList& list) {
  std::vector<std::string> out;
  for (uint16_t n = 1; n <= list.PhraseCount(); ++n) out.push_back(ReadPhrase(list, n).str());
  return out;
}

constexpr config::TextMode kPc = config::TextMode::kPc;
constexpr config::TextMode kUnicode = config::TextMode::kUnicode;

TEST(LoadPhraseListTest, MissingFileGivesAnEmptyList) {
  pelko::test_support::TempDir dir;
  TagPhraseList list;
  ASSERT_TRUE(AppendPhrase(list, "left over", kPc));
  EXPECT_EQ(LoadPhraseList(list, dir.Path("NONE.TXT")).kind(), Status::Kind::kMissing);
  EXPECT_EQ(list.PhraseCount(), 0);
  EXPECT_NE(LoadPhraseList(list, dir.path().string()).kind(), Status::Kind::kOk);  // a directory
  EXPECT_EQ(list.PhraseCount(), 0);
}

TEST(SavePhraseListTest, UnchangedListLeavesTheFileAlone) {
  pelko::test_support::TempDir dir;
  const std::string bytes = "; comment\r\none\r\n\r\ntwo\n";
  const std::string name = dir.Write("TAGS.TXT", bytes);
  TagPhraseList list;
  ASSERT_TRUE(LoadPhraseList(list, name).ok());
  EXPECT_TRUE(SavePhraseList(list, name, kPc).ok());
  EXPECT_EQ(dir.Read("TAGS.TXT"), bytes);
  EXPECT_EQ(list.PhraseCount(), 0);  // released
}

// Mend: a rewrite applies the run's changes to the file's bytes; before,
// the whole list was written from memory and everything the loader did not
// take in was lost.
TEST(SavePhraseListTest, RewriteKeepsEveryUntouchedByte) {
  const std::string long_line = std::string(300, 'l');
  struct SaveCase {
    std::string name;
    std::string file;
    std::string expected;
  };
  // Each run edits phrase 1 to "uno" and adds "new".
  const std::vector<SaveCase> cases = {
      {"comments and blank lines", "; c1\r\n; c2\r\n\r\none\r\n  \r\n;c3\r\ntwo\r\n",
       "; c1\r\n; c2\r\n\r\nuno\r\n  \r\n;c3\r\ntwo\r\nnew\r\n"},
      {"a 300-character line", "one\r\n" + long_line + "\r\nthree\r\n",
       "uno\r\n" + long_line + "\r\nthree\r\nnew\r\n"},
      // Line feeds alone end no line: the whole file is phrase 1.
      {"LF line ends", "one\nx\ny\n", "uno\r\nnew\r\n"},
      {"LF line ends, longer than a phrase", "one\n" + std::string(300, 'x') + "\n",
       "uno\r\n" + std::string(49, 'x') + "\n\r\nnew\r\n"},
      {"odd bytes and a byte 26", "one\r\n\x01\x7F\r\n\x1A;after",
       "uno\r\n\x01\x7F\r\nnew\r\n\x1A;after"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    pelko::test_support::TempDir dir;
    const std::string name = dir.Write("TAGS.TXT", c.file);
    TagPhraseList list;
    ASSERT_TRUE(LoadPhraseList(list, name).ok());
    ASSERT_TRUE(ReplacePhrase(list, 1, "uno", kPc));
    ASSERT_TRUE(AppendPhrase(list, "new", kPc));
    list.PhrasesModified = true;
    EXPECT_TRUE(SavePhraseList(list, name, kPc).ok());
    EXPECT_EQ(dir.Read("TAGS.TXT"), c.expected);
    EXPECT_EQ(list.PhraseCount(), 0);
  }
}

// What the F2 command does to the file in Unicode mode (and an edit): the
// new phrase last, as UTF-8 with the file's own line end, every other byte
// as it was.
TEST(SavePhraseListTest, UnicodeModeRewriteKeepsTheFileAsItIs) {
  struct SaveCase {
    std::string name;
    std::string file;
    std::string edit;  // phrase 1's new text; none when empty
    std::string expected;
  };
  const std::string added = "neu — ß";
  const std::vector<SaveCase> cases = {
      {"lf file", "; c\n\xFF bad\nzwei\n", "", "; c\n\xFF bad\nzwei\nneu — ß\n"},
      {"cr lf file", "eins\r\n\xFF\r\n\r\n", "", "eins\r\n\xFF\r\n\r\nneu — ß\r\n"},
      {"cr file", "a\rb\r", "", "a\rb\rneu — ß\r"},
      {"the first line end is the file's", "a\r\nb\nc", "", "a\r\nb\nc\r\nneu — ß\r\n"},
      {"last line without end", "a\nb", "", "a\nb\nneu — ß\n"},
      {"no line end at all", "a", "", "a\nneu — ß\n"},
      {"empty file", "", "", "neu — ß\n"},
      {"only a mark", "\xEF\xBB\xBF", "", "\xEF\xBB\xBFneu — ß\n"},
      {"byte 26 is no end", "a\n\x1A;x\n", "", "a\n\x1A;x\nneu — ß\n"},
      {"an edited phrase in place, an invalid byte kept", "\xEF\xBB\xBF  one\xE9\n;c\n\xFE\ntwo\n",
       "uno", "\xEF\xBB\xBF  uno\n;c\n\xFE\ntwo\nneu — ß\n"},
      {"an edited long line keeps its rest as a line", Repeat("ł", 300) + "\r\nzwei\r\n", "uno",
       "uno\r\n" + Repeat("ł", 45) + "\r\nzwei\r\nneu — ß\r\n"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    pelko::test_support::TempDir dir;
    const std::string name = dir.Write("TAGS.TXT", c.file);
    TagPhraseList list;
    ASSERT_TRUE(LoadPhraseList(list, name, kUnicode).ok());
    if (!c.edit.empty()) {
      ASSERT_TRUE(ReplacePhrase(list, 1, c.edit, kUnicode));
    }
    ASSERT_TRUE(AppendPhrase(list, added, kUnicode));
    list.PhrasesModified = true;
    EXPECT_TRUE(SavePhraseList(list, name, kUnicode).ok());
    EXPECT_EQ(dir.Read("TAGS.TXT"), c.expected);
    // Read back, the file holds the run's phrases.
    ASSERT_TRUE(LoadPhraseList(list, name, kUnicode).ok());
    ASSERT_GE(list.PhraseCount(), 1);
    EXPECT_EQ(ReadPhrase(list, list.PhraseCount()).str(), added);
  }
}

TEST(AppendPhraseTest, TypedTextIsCutToAPhraseOfTheListsMode) {
  pelko::test_support::TempDir dir;
  const std::string name = dir.Write("TAGS.TXT", "");
  TagPhraseList pc;
  ASSERT_TRUE(LoadPhraseList(pc, name, kPc).ok());
  ASSERT_TRUE(AppendPhrase(pc, Repeat("ł", 200), kPc));
  EXPECT_EQ(ReadPhrase(pc, 1).size(), 255u);
  TagPhraseList unicode;
  ASSERT_TRUE(LoadPhraseList(unicode, name, kUnicode).ok());
  ASSERT_TRUE(AppendPhrase(unicode, Repeat("ł", 300), kUnicode));
  EXPECT_EQ(ReadPhrase(unicode, 1).str(), Repeat("ł", 255));
  // What a command compares before it adds is what the add stores.
  EXPECT_EQ(StoredPhraseText(Repeat("ł", 200), kPc), ReadPhrase(pc, 1).str());
  EXPECT_EQ(StoredPhraseText("a\tb" + Repeat("ł", 300), kUnicode), "a\tb" + Repeat("ł", 252));
  EXPECT_EQ(StoredPhraseText("\x07", kUnicode), "");
}

// A byte-order mark pasted or typed into a prompt begins no phrase in
// Unicode mode; in PC mode its bytes are three characters of code page 437.
TEST(AppendPhraseTest, NoPhraseBeginsWithAByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(StoredPhraseText(bom + "Marked", kUnicode), "Marked");
  EXPECT_EQ(StoredPhraseText(" " + bom + bom + " Twice", kUnicode), "Twice");
  EXPECT_EQ(StoredPhraseText(bom, kUnicode), "");
  EXPECT_EQ(StoredPhraseText("In " + bom + "side", kUnicode), "In " + bom + "side");
  EXPECT_EQ(StoredPhraseText(bom + "PC", kPc), bom + "PC");
}

// The number the record keeps is the one the user's phrase has in the file
// as written, whatever another run added or an edit moved meanwhile.
TEST(SavePhraseListTest, ThePhraseNumberIsTheOneTheFileGivesThePhrase) {
  struct Case {
    const char* name;
    std::string loaded;
    std::string on_disk;  // the file when the run ends
    uint16_t current;     // 0: the phrase this run adds
    uint16_t stored;
  };
  const Case cases[] = {
      {"an added phrase after others added meanwhile", "A\r\nB\r\n", "A\r\nB\r\nX\r\nY\r\n", 0, 5},
      {"a loaded phrase stays", "A\r\nB\r\n", "A\r\nB\r\nX\r\n", 2, 2},
      {"a loaded phrase moved by an insert", "A\r\nB\r\n", "X\r\nA\r\nB\r\n", 2, 3},
      {"nothing else changed", "A\r\n", "A\r\n", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pelko::test_support::TempDir dir;
    const std::string name = dir.Write("TAGS.TXT", c.loaded);
    TagPhraseList list;
    ASSERT_TRUE(LoadPhraseList(list, name, kPc).ok());
    ASSERT_TRUE(AppendPhrase(list, "Mine", kPc));
    list.PhrasesModified = true;
    dir.Write("TAGS.TXT", c.on_disk);
    uint16_t number = c.current == 0 ? list.PhraseCount() : c.current;
    ASSERT_TRUE(SavePhraseList(list, name, kPc, number).ok());
    EXPECT_EQ(number, c.stored);
  }
}

TEST(SavePhraseListTest, ChangesOnDiskDuringTheRunAreKept) {
  pelko::test_support::TempDir dir;
  const std::string name = dir.Write("TAGS.TXT", "one\r\ntwo\r\n");
  TagPhraseList list;
  ASSERT_TRUE(LoadPhraseList(list, name).ok());
  ASSERT_TRUE(ReplacePhrase(list, 2, "zwei", kPc));
  ASSERT_TRUE(AppendPhrase(list, "mine", kPc));
  list.PhrasesModified = true;
  // Meanwhile someone puts a line in front and adds one at the end.
  dir.Write("TAGS.TXT", "; theirs\r\nzero\r\none\r\ntwo\r\ntheirs\r\n");
  EXPECT_TRUE(SavePhraseList(list, name, kPc).ok());
  EXPECT_EQ(dir.Read("TAGS.TXT"), "; theirs\r\nzero\r\none\r\nzwei\r\ntheirs\r\nmine\r\n");
}

// Mend: a Ctrl-Z typed into a phrase was stored, and the next run's reading
// stopped there, losing every phrase after it.
TEST(SavePhraseListTest, APhraseKeepsEveryByteItsFileReadsBack) {
  // The bytes that would end the line or the file go, and those of 32 or
  // less before the phrase, which the file skips; any other byte stays.
  struct Case {
    config::TextMode mode;
    std::string added, replaced;
    std::string file;
  };
  const Case cases[] = {
      {kPc, "ab\x1A\x07\tc\n", "o\x1Ane\r", "one\r\ntwo\r\nab\x07\tc\n\r\n"},
      {kUnicode, "ab\x1A\x07\tc\n", "o\nne\r", "one\r\ntwo\r\nab\x1A\x07\tc\r\n"},
  };
  for (const Case& c : cases) {
    pelko::test_support::TempDir dir;
    const std::string name = dir.Write("TAGS.TXT", "one\r\ntwo\r\n");
    TagPhraseList list;
    ASSERT_TRUE(LoadPhraseList(list, name, c.mode).ok());
    ASSERT_TRUE(AppendPhrase(list, c.added, c.mode));
    ASSERT_TRUE(ReplacePhrase(list, 1, c.replaced, c.mode));
    EXPECT_FALSE(AppendPhrase(list, "\x1A\r\n\t ", c.mode));
    list.PhrasesModified = true;
    EXPECT_TRUE(SavePhraseList(list, name, c.mode).ok());
    const std::string file = dir.Read("TAGS.TXT");
    EXPECT_EQ(file, c.file) << static_cast<int>(c.mode);
    TagPhraseList again;
    ParsePhraseList(again, file, c.mode);
    ASSERT_EQ(again.PhraseCount(), 3);
    EXPECT_EQ(ReadPhrase(again, 1).str(), "one");
    EXPECT_EQ(ReadPhrase(again, 3).str(), StoredPhraseText(c.added, c.mode));
  }
}

TEST(SavePhraseListTest, NoRealChangeWritesNothing) {
  pelko::test_support::TempDir dir;
  const std::string bytes = "one\r\ntwo\r\n";
  const std::string name = dir.Write("TAGS.TXT", bytes);
  TagPhraseList list;
  ASSERT_TRUE(LoadPhraseList(list, name).ok());
  ASSERT_TRUE(ReplacePhrase(list, 2, "deux", kPc));
  ASSERT_TRUE(ReplacePhrase(list, 2, "two", kPc));  // and back
  list.PhrasesModified = true;
  EXPECT_FALSE(HasPhraseChanges(list));
  std::filesystem::remove(name);
  EXPECT_TRUE(SavePhraseList(list, name, kPc).ok());
  EXPECT_FALSE(std::filesystem::exists(name));  // not even created
}

TEST(SavePhraseListTest, EditOfAnAddedPhraseChangesTheAddedText) {
  pelko::test_support::TempDir dir;
  const std::string name = dir.Write("TAGS.TXT", "one\r\n");
  TagPhraseList list;
  ASSERT_TRUE(LoadPhraseList(list, name).ok());
  ASSERT_TRUE(AppendPhrase(list, "tow", kPc));
  ASSERT_TRUE(ReplacePhrase(list, 2, "two", kPc));
  list.PhrasesModified = true;
  EXPECT_TRUE(SavePhraseList(list, name, kPc).ok());
  EXPECT_EQ(dir.Read("TAGS.TXT"), "one\r\ntwo\r\n");
}

// Mend: a file the user could not read was loaded as an empty list and then
// overwritten with the run's additions only.
TEST(SavePhraseListTest, UnreadableFileIsLeftAndTheChangesReported) {
  pelko::test_support::TempDir dir;
  const std::string bytes = "one\r\ntwo\r\n";
  const std::string name = dir.Write("TAGS.TXT", bytes);
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(name, fs::perms::owner_write | fs::perms::others_write);
  const pelko::test_support::ChildRun run =
      pelko::test_support::RunInChildWithReport(true, [&](std::string& report) {
        TagPhraseList list;
        if (LoadPhraseList(list, name).ok()) return 2;
        AppendPhrase(list, "mine", kPc);
        list.PhrasesModified = true;
        Status saved = SavePhraseList(list, name, kPc);
        report = saved.message();
        return saved.ok() ? 1 : 0;
      });
  EXPECT_EQ(run.code, 0) << "the save must fail";
  EXPECT_NE(run.report.find("TAGS.TXT"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("added \"mine\""), std::string::npos) << run.report;
  fs::permissions(name, fs::perms::owner_all);
  EXPECT_EQ(dir.Read("TAGS.TXT"), bytes);
}

TEST(SavePhraseListTest, FailedWriteKeepsTheOldFile) {
  pelko::test_support::TempDir dir;
  const std::string name = dir.Write("SUB/TAGS.TXT", "one\r\n");
  TagPhraseList list;
  ASSERT_TRUE(LoadPhraseList(list, name).ok());
  ASSERT_TRUE(AppendPhrase(list, "two", kPc));
  list.PhrasesModified = true;
  namespace fs = std::filesystem;
  fs::permissions(dir.path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(dir.path() / "SUB", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  // A directory nobody may write to; as an unprivileged user when the tests
  // run as root, whom permissions would not stop.
  const int saved = pelko::test_support::RunInChild(
      true, [&] { return SavePhraseList(list, name, kPc).ok() ? 1 : 0; });
  EXPECT_EQ(saved, 0) << "the save must fail";
  EXPECT_EQ(dir.Read("SUB/TAGS.TXT"), "one\r\n");
}

TEST(SavePhraseListTest, WriteFailureIsReportedAndThePhrasesReleased) {
  pelko::test_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "TAGS.TXT" / "inside");
  TagPhraseList list;
  ASSERT_TRUE(AppendPhrase(list, "one", kPc));
  list.PhrasesModified = true;
  EXPECT_FALSE(SavePhraseList(list, dir.Path("TAGS.TXT"), kPc).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "TAGS.TXT" / "inside"));
  EXPECT_EQ(list.PhraseCount(), 0);
}

// Mend: phrases beyond the 8192nd are not loaded and stay in the file, byte
// for byte.
TEST(SavePhraseListTest, MoreThanMaxPhrasesRoundTrip) {
  pelko::test_support::TempDir dir;
  std::string head;
  for (int i = 1; i <= MaxPhrases; ++i) head += "phrase " + std::to_string(i) + "\r\n";
  const std::string tail =
      "\r\n  phrase 8193\r\n; a comment\r\n\r\n  phrase 8194\nstill 8194\r\nlast";
  const std::string end =
      "\x1A"
      "after the end";
  const std::string name = dir.Write("TAGS.TXT", head + tail + end);
  TagPhraseList list;
  ASSERT_TRUE(LoadPhraseList(list, name).ok());
  ASSERT_EQ(list.PhraseCount(), MaxPhrases);
  EXPECT_EQ(ReadPhrase(list, MaxPhrases).str(), "phrase 8192");
  EXPECT_FALSE(AppendPhrase(list, "no room", kPc));
  ASSERT_TRUE(ReplacePhrase(list, 2, "second", kPc));
  list.PhrasesModified = true;
  EXPECT_TRUE(SavePhraseList(list, name, kPc).ok());

  std::string expected = head;
  expected.replace(expected.find("phrase 2\r\n"), 8, "second");
  EXPECT_EQ(dir.Read("TAGS.TXT"), expected + tail + end);
}

TEST(TagPhraseListTest, AppendAndReplaceRefuseEmptyTextAndBadNumbers) {
  TagPhraseList list;
  EXPECT_EQ(list.phrases.capacity(), MaxPhrases);
  EXPECT_FALSE(AppendPhrase(list, "", kPc));
  EXPECT_TRUE(AppendPhrase(list, std::string(300, 'x'), kPc));
  EXPECT_EQ(ReadPhrase(list, 1).size(), 255u);
  EXPECT_FALSE(ReplacePhrase(list, 1, "", kPc));
  EXPECT_FALSE(ReplacePhrase(list, 0, "x", kPc));
  EXPECT_FALSE(ReplacePhrase(list, 2, "x", kPc));
  EXPECT_TRUE(ReplacePhrase(list, 1, "short", kPc));
  EXPECT_EQ(Texts(list), std::vector<std::string>{"short"});
  EXPECT_FALSE(HasPhrase(list, 0));
  EXPECT_TRUE(HasPhrase(list, 1));
  EXPECT_FALSE(HasPhrase(list, 2));
  EXPECT_FALSE(list.PhrasesModified);
}

}  // namespace
}  // namespace pelko::phrases
