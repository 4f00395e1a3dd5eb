/*
 * Runs the load-sig command end to end against real files in a temporary directory, with its keys
 * queued on a display that keeps a shot of the screen for each key wait. A test writes its files,
 * queues the typed name and Enter, adds an Esc when a message box is expected, and then calls the
 * command, so the keys must be queued before the load. The checks read the block's lines,
 * SigFileName and the text of the last shot. The refusals are checked for two things at once: the
 * message shown, and the old sig and name left as they were.
 */
#include "editor/load_sig_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/strings.h"
#include "editor/editor_test_fixture.h"
#include "screen/keys.h"
#include "sig/sig_block.h"
#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// Goes through the same ShortString<255> and UpcaseString as the PC-mode store in LoadTypedSig, so
// an expected path is cut and folded just as the stored one is.
std::string Upper(std::string text) {
  ShortString<255> s(text);
  UpcaseString(s);
  return s.str();
}

// Works in a directory for the test and goes back where it was.
class ScopedDirectory {
 public:
  // from_ is taken in the initializer, before the change, or there would be no way back. The
  // working directory belongs to the whole process, so a test that left it changed would move the
  // relative names of later tests.
  explicit ScopedDirectory(const std::filesystem::path& to)
      : from_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~ScopedDirectory() { std::filesystem::current_path(from_); }

 private:
  std::filesystem::path from_;
};

// Border off and no tag-line: the block is the sig file's lines, at first
// those of the fixture's sig.
class LoadSigCommandTest : public ::testing::Test {
 protected:
  // The prompt starts empty.
  LoadSigCommandTest() : f(EditorSetup{.border_on = false, .width = 30}) {
    // AskText starts from SigFileName, so a name left here by the fixture would be the prompt's
    // first text.
    f.state.SigFileName.Assign("");
  }

  // The command on the name typed; the block is recomposed whatever came of it.
  void Load() { EXPECT_TRUE(LoadSigCommand(f.state)); }
  // Queues the keys without running anything; Load reads them afterwards. A test that expects a
  // message must push an Esc after this, since ShowMessage waits for that key.
  void Type(std::string_view text) {
    f.display.PushText(text);
    f.display.PushKey(key::kEnter);
  }
  std::string Line(int i) { return f.block.Line(i).ToCp437String(); }
  ShortString<255>& name() { return f.state.SigFileName; }

  // Declared before dir and display, which are references into it: members are initialised in this
  // order.
  EditorFixture f;
  pelko::test_support::TempDir& dir = f.dir;
  test_support::SnapshotDisplay& display = f.display;
};

// Two lines ended by CR give a LineCount of 2. The path is compared in full although a relative
// one was typed, since ExpandPath runs before the name is stored.
TEST_F(LoadSigCommandTest, RelativeNameStoresTheFullPathInUpperCase) {
  dir.Write("sigs/my.sig", "Jo Smith\rjo@example.org\r");
  ScopedDirectory in(dir.path());
  Type("sigs/my.sig");
  Load();
  EXPECT_EQ(f.block.LineCount, 2);
  EXPECT_EQ(Line(1).substr(0, 9), "Jo Smith ");
  EXPECT_EQ(Line(2).substr(0, 14), "jo@example.org");
  EXPECT_EQ(name().str(), Upper(dir.Path("sigs/my.sig")));
  std::string top = display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 11), " Load Sig: ") << top;
  EXPECT_EQ(display.ShotAttribute(0, 78, 10), f.record.PromptColor);
}

// A typed relative name, like the record's own names, finds its file
// beside the record first, then in the current directory.
TEST_F(LoadSigCommandTest, ARelativeNameIsLookedForBesideTheRecordFirst) {
  // The same name in both directories with different text, so the line loaded tells which one was
  // searched first; other.sig lies in the current directory alone, to reach the second search.
  dir.Write("records/both.sig", "Beside\r");
  dir.Write("here/both.sig", "Current\r");
  dir.Write("here/other.sig", "Other\r");
  // LoadTypedSig joins the directory and the typed name as plain strings, so the slash must be
  // there: without it "records" and "both.sig" would become "recordsboth.sig".
  f.state.record_directory = dir.Path("records") + "/";
  ScopedDirectory in(dir.path() / "here");
  Type("both.sig");
  Load();
  EXPECT_EQ(Line(1).substr(0, 6), "Beside");
  EXPECT_EQ(name().str(), Upper(dir.Path("records/both.sig")));
  name().Assign("");
  // The first search finds no match beside the record, so MatchTyped runs again on the name as
  // typed; wildcards take the same two steps as plain names.
  Type("oth*.sig");
  Load();
  EXPECT_EQ(Line(1).substr(0, 5), "Other");
  EXPECT_EQ(name().str(), Upper(dir.Path("here/other.sig")));
}

// Each other entry is there to be passed over: a directory whose name fits, a hidden file, and a
// file with another extension. The pattern is upper-case and the file mixed-case, so the match
// must also ignore case.
TEST_F(LoadSigCommandTest, WildcardsLoadTheFirstRegularFileThatMatches) {
  std::filesystem::create_directories(dir.path() / "dir.sig");
  dir.Write(".hidden.sig", "hidden\r");
  dir.Write("notes.txt", "notes\r");
  dir.Write("Real.Sig", "real one\r");
  Type(dir.path().string() + "/*.SIG");
  Load();
  EXPECT_EQ(Line(1).substr(0, 9), "real one ");
  EXPECT_EQ(name().str(), Upper(dir.Path("Real.Sig")));
}

// Esc leaves the starting text in place, and that is neither empty nor cut, so the command loads
// it like a typed name. The stored path is upper-case throughout, so its directories as well as
// the file must be matched in any case.
TEST_F(LoadSigCommandTest, EscReloadsTheStoredUpperCaseName) {
  dir.Write("first.sig", "first\r");
  name().Assign(Upper(dir.Path("first.sig")));
  display.PushKey(key::kEsc);
  Load();
  EXPECT_EQ(Line(1).substr(0, 6), "first ");
  EXPECT_EQ(name().str(), Upper(dir.Path("first.sig")));
}

TEST_F(LoadSigCommandTest, NothingFoundSaysFileNotFoundAndChangesNothing) {
  dir.Write("there.sig", "there\r");
  // Four ways to find nothing: a directory that is missing, a file that is absent, a wildcard
  // without a match, and a path ending in a slash, whose empty pattern makes MatchTyped return
  // before any search.
  const std::string names[] = {
      dir.Path("missing/there.sig"),
      dir.Path("absent.sig"),
      dir.Path("*.xyz"),
      dir.path().string() + "/",
  };
  for (const std::string& typed : names) {
    SCOPED_TRACE("typed: " + typed);
    display.shots.clear();
    name().Assign("KEPT.SIG");
    Type(typed);
    // Closes the message box; without it ShowMessage would still be waiting when the queue runs
    // out.
    display.PushKey(key::kEsc);
    Load();
    EXPECT_EQ(name().str(), "KEPT.SIG");
    EXPECT_EQ(f.block.LineCount, 2);
    EXPECT_EQ(Line(1).substr(0, 8), "John Doe");
    // One shot for each character typed, one for the Enter and one for the Esc at the message:
    // hence the length plus 2. It is an ASSERT because the next line indexes the last shot.
    ASSERT_EQ(display.shots.size(), typed.size() + 2);
    std::string row = display.ShotRow(display.shots.size() - 1, 9);
    EXPECT_NE(row.find("File not found: Press <ESC>"), std::string::npos) << row;
  }
}

TEST_F(LoadSigCommandTest, AFullPathTheRecordCannotHoldIsRefused) {
  // A short name in a deep directory: 100 bytes and more in full.
  const std::string deep = std::string(60, 'd');
  // 38 + 4 = 42 bytes, short enough to type. With the 60-byte directory and a slash the path is
  // already 103 bytes before the temporary directory is added, against the 78 the record holds.
  const std::string file = std::string(38, 'n') + ".sig";
  dir.Write(deep + "/" + file, "deep\r");
  ScopedDirectory in(dir.Path(deep));
  // Typed with and without "./": the limit is applied to the expanded path, so the short form
  // typed makes no difference.
  for (const std::string& typed : {file, "./" + file}) {
    SCOPED_TRACE(typed);
    display.shots.clear();
    name().Assign("KEPT.SIG");
    Type(typed);
    display.PushKey(key::kEsc);
    Load();
    EXPECT_EQ(name().str(), "KEPT.SIG");
    EXPECT_EQ(Line(1).substr(0, 8), "John Doe") << "the old sig stays";
    std::string row = display.ShotRow(display.shots.size() - 1, 9);
    EXPECT_NE(row.find(std::string(kSigPathTooLong) + ": Press <ESC>"), std::string::npos) << row;
  }
}

// A name typed past the prompt's field: the end of it is not there, so the
// old sig stays and the message says why.
TEST_F(LoadSigCommandTest, ANameTypedPastTheFieldIsRefused) {
  const std::string file = std::string(90, 'n') + ".sig";
  dir.Write(file.substr(0, 75), "cut\r");
  ScopedDirectory in(dir.path());
  name().Assign("KEPT.SIG");
  Type(file);
  display.PushKey(key::kEsc);
  Load();
  EXPECT_EQ(name().str(), "KEPT.SIG");
  EXPECT_EQ(Line(1).substr(0, 8), "John Doe") << "the old sig stays";
  std::string row = display.ShotRow(display.shots.size() - 1, 9);
  EXPECT_NE(row.find(std::string(kSigNameCut)), std::string::npos) << row;
}

TEST_F(LoadSigCommandTest, AFileFoundButNotReadIsRefusedWithTheReason) {
  // Permissions stop only an unprivileged user: the command runs as one.
  const std::string sig = dir.Write("locked.sig", "locked\r");
  // The directory is opened to every user so that the lookup succeeds and the read of the file
  // itself is what fails; otherwise the message would be "File not found".
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(sig, std::filesystem::perms::none);
  // The outcome comes back as an exit code and a report: 1 when the command returned false, 2 when
  // the name or the old sig changed, 0 when both were kept. The report carries the message row,
  // which is compared out here.
  const test_support::ChildRun run =
      test_support::RunInChildWithReport(true, [&](std::string& report) {
        name().Assign("KEPT.SIG");
        Type(sig);
        display.PushKey(key::kEsc);
        if (!LoadSigCommand(f.state)) return 1;
        if (name().str() != "KEPT.SIG" || Line(1).substr(0, 8) != "John Doe") return 2;
        report = display.ShotRow(display.shots.size() - 1, 9);
        return 0;
      });
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(
      run.report.find(std::string(kSigNotRead) + ": " + std::strerror(EACCES) + ": Press <ESC>"),
      std::string::npos)
      << run.report;
}

// A single key wait shows that no message box followed the prompt: empty text skips LoadTypedSig
// altogether.
TEST_F(LoadSigCommandTest, EmptyPromptChangesNothing) {
  display.PushKey(key::kEnter);
  Load();
  EXPECT_EQ(display.KeyWaits(), 1);
  EXPECT_EQ(Line(1).substr(0, 8), "John Doe");
}

TEST_F(LoadSigCommandTest, TheBlockIsRebuiltWithTheTagLine) {
  dir.Write("s.sig", "one\r");
  f.record.TagLine.Assign("tag");
  // Roles count from 1 and the array from 0, hence the - 1.
  f.record.BorderChars[config::role::kTagMark - 1] = '#';
  f.state.TagLineShown = true;
  name().Assign(dir.Path("s.sig"));
  display.PushKey(key::kEnter);
  Load();
  EXPECT_TRUE(f.state.TagLineShown);
  // One line from the file and one for the tag-line.
  EXPECT_EQ(f.block.LineCount, 2);
  EXPECT_EQ(Line(2).substr(0, 18), "# Pelko 3.30 # tag");
}

// Unicode mode: the name typed in UTF-8, used as it stands, and kept as the
// directory holds it.
class UnicodeLoadSigTest : public LoadSigCommandTest {
 protected:
  // Runs after the base constructor has built the fixture and cleared the name, and before the
  // test body, so the command sees Unicode mode from its start.
  UnicodeLoadSigTest() { config::SetTextMode(f.state.record, config::TextMode::kUnicode); }
  void TypeUtf8(std::string_view text) {
    f.display.PushTyped(text);
    f.display.PushKey(key::kEnter);
  }
};

TEST_F(UnicodeLoadSigTest, TheFoundNameKeepsItsCase) {
  dir.Write("Łódź/Mój Podpis.Sig", "Jo Smith\r");
  ScopedDirectory in(dir.path());
  TypeUtf8("Łódź/Mój*");
  Load();
  EXPECT_EQ(Line(1).substr(0, 9), "Jo Smith ");
  // Compared without Upper: this mode stores the found name unfolded.
  EXPECT_EQ(name().str(), dir.Path("Łódź/Mój Podpis.Sig"));
}

// The directory differs in case, not the file: PC mode would resolve SIGS to sigs, while the exact
// match used here must not.
TEST_F(UnicodeLoadSigTest, ANameInAnotherCaseFindsNothing) {
  dir.Write("sigs/my.sig", "there\r");
  const std::string before = Line(1);
  TypeUtf8(dir.Path("SIGS/my.sig"));
  display.PushKey(key::kEsc);
  Load();
  EXPECT_EQ(Line(1), before);
  EXPECT_EQ(name().str(), "");
  std::string row = display.ShotRow(display.shots.size() - 1, 9);
  EXPECT_NE(row.find("File not found"), std::string::npos) << row;
}

// Each of these characters takes three bytes in UTF-8, so a '?' that stood for one byte would
// leave two unmatched and find nothing.
TEST_F(UnicodeLoadSigTest, AQuestionMarkStandsForOneCharacter) {
  dir.Write("日本.sig", "nihon\r");
  TypeUtf8(dir.Path("日?.sig"));
  Load();
  EXPECT_EQ(Line(1).substr(0, 6), "nihon ");
  EXPECT_EQ(name().str(), dir.Path("日本.sig"));
}

TEST(LoadSigCommandRulerTest, TheRulerAndTheRightMarginStartAfresh) {
  EditorFixture f;
  f.state.layout.PhraseRight = 40;
  // Puts a marker on the ruler row, so that the check for an unbroken row of 0xC4 at the end
  // proves it was wiped.
  f.screen.PutCell(0, test_support::kFrame, 38, 2, 0x1F);
  f.display.PushKey(key::kEsc);
  EXPECT_TRUE(LoadSigCommand(f.state));
  // The 40 set above must give way to LineWidth, 60 in this fixture.
  EXPECT_EQ(f.state.layout.PhraseRight, 60);
  EXPECT_EQ(f.Cells(2, 1, 78), std::string(78, '\xc4'));
}

}  // namespace
}  // namespace pelko::editor
