#include "editor/load_sig_command.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/command_test_support.h"
#include "screen/keys.h"
#include "screen/strings.h"
#include "sig/sig_block.h"
#include "support/temp_dir.h"

namespace pelko::editor {
namespace {

namespace key = screen::key;

constexpr uint8_t kPrompt = 0x3F;
constexpr uint8_t kMessage = 0x4E;
constexpr uint8_t kWidth = 30;

std::string Upper(std::string text) {
  ShortString<255> s(text);
  UpcaseString(s);
  return s.str();
}

// Works in a directory for the test and goes back where it was.
class ScopedDirectory {
 public:
  explicit ScopedDirectory(const std::filesystem::path& to)
      : from_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  ~ScopedDirectory() { std::filesystem::current_path(from_); }

 private:
  std::filesystem::path from_;
};

class LoadSigCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    block.LineWidth = kWidth;
    for (int i = 1; i <= sig::kSigSlots; ++i) block.Line(i).Assign(std::string(kWidth, ' '));
    block.Line(1).Assign("old sig" + std::string(kWidth - 7, ' '));
    block.LineCount = 1;
    block.MinLineCount = 1;
    // Border off and no tag-line: the block is the sig file's lines.
    record.BorderOn = config::kFlagOff;
  }
  bool Load() {
    return LoadSigCommand(screen, 0, prompt, popup, kPrompt, kMessage, record, config::kExtendedSet,
                          block, shown, name);
  }
  void Type(std::string_view text) {
    display.PushText(text);
    display.PushKey(key::kEnter);
  }
  std::string Line(int i) { return block.Line(i).str(); }

  pelko::testing::TempDir dir;
  testing::SnapshotDisplay display;
  screen::Screen screen{display};
  screen::PromptState prompt;
  screen::ScreenImage popup{};
  config::ConfigRecord record;
  sig::SigBlock block;
  bool shown = false;
  ShortString<255> name;
};

TEST_F(LoadSigCommandTest, RelativeNameStoresTheFullPathInUpperCase) {
  dir.Write("sigs/my.sig", "Jo Smith\rjo@example.org\r");
  ScopedDirectory in(dir.path());
  Type("sigs/my.sig");
  EXPECT_TRUE(Load());
  EXPECT_EQ(block.LineCount, 2);
  EXPECT_EQ(Line(1).substr(0, 9), "Jo Smith ");
  EXPECT_EQ(Line(2).substr(0, 14), "jo@example.org");
  EXPECT_EQ(name.str(), Upper(dir.Path("sigs/my.sig")));
  std::string top = display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 11), " Load Sig: ") << top;
  EXPECT_EQ(display.ShotAttribute(0, 78, 10), kPrompt);
}

TEST_F(LoadSigCommandTest, WildcardsLoadTheFirstRegularFileThatMatches) {
  std::filesystem::create_directories(dir.path() / "dir.sig");
  dir.Write(".hidden.sig", "hidden\r");
  dir.Write("notes.txt", "notes\r");
  dir.Write("Real.Sig", "real one\r");
  Type(dir.path().string() + "/*.SIG");
  EXPECT_TRUE(Load());
  EXPECT_EQ(Line(1).substr(0, 9), "real one ");
  EXPECT_EQ(name.str(), Upper(dir.Path("Real.Sig")));
}

TEST_F(LoadSigCommandTest, EscReloadsTheStoredUpperCaseName) {
  dir.Write("first.sig", "first\r");
  name.Assign(Upper(dir.Path("first.sig")));
  display.PushKey(key::kEsc);
  EXPECT_TRUE(Load());
  EXPECT_EQ(Line(1).substr(0, 6), "first ");
  EXPECT_EQ(name.str(), Upper(dir.Path("first.sig")));
}

TEST_F(LoadSigCommandTest, NothingFoundSaysFileNotFoundAndChangesNothing) {
  dir.Write("there.sig", "there\r");
  const std::string names[] = {
      dir.Path("missing/there.sig"),
      dir.Path("absent.sig"),
      dir.Path("*.xyz"),
      dir.path().string() + "/",
  };
  for (const std::string& typed : names) {
    SCOPED_TRACE("typed: " + typed);
    display.shots.clear();
    name.Assign("KEPT.SIG");
    Type(typed);
    display.PushKey(key::kEsc);
    EXPECT_FALSE(Load());
    EXPECT_EQ(name.str(), "KEPT.SIG");
    EXPECT_EQ(block.LineCount, 1);
    EXPECT_EQ(Line(1).substr(0, 7), "old sig");
    ASSERT_EQ(display.shots.size(), typed.size() + 2);
    std::string row = display.ShotRow(display.shots.size() - 1, 9);
    EXPECT_NE(row.find("File not found: Press <ESC>"), std::string::npos) << row;
  }
}

TEST_F(LoadSigCommandTest, EmptyPromptChangesNothing) {
  display.PushKey(key::kEnter);
  EXPECT_FALSE(Load());
  EXPECT_EQ(display.KeyWaits(), 1);
  EXPECT_EQ(Line(1).substr(0, 7), "old sig");
}

TEST_F(LoadSigCommandTest, TheBlockIsRebuiltWithTheTagLine) {
  dir.Write("s.sig", "one\r");
  record.TagLine.Assign("tag");
  record.BorderChars[config::role::kTagMark - 1] = '#';
  shown = true;
  name.Assign(dir.Path("s.sig"));
  display.PushKey(key::kEnter);
  EXPECT_TRUE(Load());
  EXPECT_TRUE(shown);
  EXPECT_EQ(block.LineCount, 2);
  EXPECT_EQ(Line(2).substr(0, 18), "# Pelko 3.30 # tag");
}

}  // namespace
}  // namespace pelko::editor
