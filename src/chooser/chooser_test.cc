/*
 * Runs ChooseConfigFile over files made in a temporary directory, with a headless display whose
 * keys are queued beforehand. Choose is for runs that come to a choice and gathers the name,
 * status and message; ListShown is for runs caught while the list is on the screen. A second
 * display that was not drawn on serves as the picture of an unchanged page, and the count of key
 * waits tells whether a list asked for input. Which file is listed first rests on the stamps given
 * to MakeFile.
 */
#include "chooser/chooser.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings.h"
#include "config/config_record.h"
#include "config/config_test_support.h"
#include "platform/files.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/screen_assert.h"
#include "support/temp_dir.h"

namespace pelko::chooser {
namespace {

using screen::HeadlessDisplay;
namespace key = screen::key;
using test_support::CellsText;
using test_support::Dir;
using test_support::MakeFile;

// Goes byte by byte; the cast to uint8_t keeps a byte above 127 from being passed on as a negative
// number.
std::string Upcased(std::string text) {
  for (char& c : text) c = static_cast<char>(UpcaseChar(static_cast<uint8_t>(c)));
  return text;
}

struct Choice {
  std::string name;
  int exit_status = 0;
  std::string output;
};

Choice Choose(HeadlessDisplay& display, const ChooserVariant& variant, const std::string& name,
              bool named = false) {
  // The screen, the image and the sink last for one call, while the display is the caller's, so
  // its page and key waits can be read afterwards.
  screen::Screen screen(display);
  screen::SavedImage image;
  pelko::StringOut out;
  Choice run;
  const ConfigChoice choice = ChooseConfigFile(screen, image, variant, name, named, out);
  run.name = choice.file;
  run.exit_status = choice.ExitStatus;
  run.output = out.str();
  return run;
}

ChooserVariant Main() {
  // A null drawer makes an empty function, which DrawBackground checks for before calling.
  return MainChooserVariant(nullptr);
}

TEST(Chooser, NothingFoundWritesTheMessageAndSetsStatusTwo) {
  test_support::TempDir dir;
  // Its size is that of a record, so the extension is what keeps it out.
  MakeFile(dir, "notes.txt", 448, 1000);
  HeadlessDisplay display;
  HeadlessDisplay untouched;
  Choice run = Choose(display, Main(), Dir(dir));
  EXPECT_EQ(run.name, "");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.output, "File(s) not found!\n");
  EXPECT_EQ(display.Page(0), untouched.Page(0));
}

TEST(Chooser, MissingDirectoryFindsNothing) {
  test_support::TempDir dir;
  HeadlessDisplay display;
  Choice run = Choose(display, Main(), dir.Path("nowhere/x.pko"));
  EXPECT_EQ(run.name, "");
  EXPECT_EQ(run.exit_status, 2);
}

TEST(Chooser, OneFileIsTakenWithoutAnyScreen) {
  test_support::TempDir dir;
  std::string path = MakeFile(dir, "home.pko", 448, 1000);
  HeadlessDisplay display;
  HeadlessDisplay untouched;
  // The argument names another file; the directory's only one is taken.
  Choice run = Choose(display, Main(), dir.Path("OTHER.PKO"));
  EXPECT_EQ(run.name, path);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(display.KeyWaits(), 0);
  EXPECT_EQ(display.Page(0), untouched.Page(0));
}

TEST(Chooser, UpperCaseArgumentFindsTheDirectoryOnDisk) {
  test_support::TempDir dir;
  std::string path = MakeFile(dir, "Home.Pko", 448, 1000);
  HeadlessDisplay display;
  // The path in capitals may not exist as spelled, so the name given back has to carry the
  // directory's own spelling for Exists to find it on a case-sensitive file system.
  Choice run = Choose(display, Main(), Upcased(Dir(dir)));
  EXPECT_EQ(run.name, path);
  EXPECT_TRUE(platform::Exists(run.name));
}

TEST(Chooser, TwoFilesListedNewestFirstAndScreenGivenBack) {
  test_support::TempDir dir;
  MakeFile(dir, "old.pko", 448, 1000);
  // At 300 bytes this is no full record, yet the main variant lists it, since only_record_size is
  // off. The later stamp puts it first, so Enter alone takes it.
  std::string newer = MakeFile(dir, "new.PKO", 300, 2000);
  HeadlessDisplay display{key::kEnter};
  display.MoveCursor(0, 33, 17);
  display.SetCursorShape(0x0607);
  HeadlessDisplay before;
  before.MoveCursor(0, 33, 17);

  screen::Screen screen(display);
  screen::SavedImage image;
  pelko::StringOut out;
  ChooserVariant variant = Main();
  variant.draw_title = [&](screen::Screen& s, uint8_t page, uint8_t attribute) {
    s.PutString(page, attribute, 2, 1, "TITLE");
  };
  EXPECT_EQ(ChooseConfigFile(screen, image, variant, Dir(dir), false, out).file, newer);
  EXPECT_EQ(display.Page(0), before.Page(0));
  EXPECT_EQ(display.ReadCursorShape(), screen::NormalCursor);
  uint8_t column = 0, row = 0;
  display.ReadCursor(0, column, row);
  EXPECT_EQ(column, 33);
  EXPECT_EQ(row, 17);
}

// Draws the list and stops at the first key wait, so the list can be inspected.
HeadlessDisplay ListShown(const ChooserVariant& variant, const std::string& name,
                          std::initializer_list<uint16_t> keys = {}) {
  HeadlessDisplay display(keys);
  screen::Screen screen(display);
  screen::SavedImage image;
  pelko::StringOut out;
  // The choice never comes: the wait for a key throws.
  EXPECT_THROW(static_cast<void>(ChooseConfigFile(screen, image, variant, name, false, out)),
               screen::KeysExhausted);
  return display;
}

TEST(Chooser, ListDrawingInFixedColours) {
  test_support::TempDir dir;
  MakeFile(dir, "alpha.pko", 448, 1000);
  MakeFile(dir, "b.pko", 448, 3000);
  MakeFile(dir, "gamma.pko", 448, 2000);
  ChooserVariant variant =
      MainChooserVariant([](screen::Screen& s, uint8_t page, uint8_t attribute) {
        s.PutString(page, attribute, 2, 1, "TITLE");
      });
  // By stamp the order is b, gamma, alpha on rows 7, 8 and 9, and the bottom border follows on row
  // 10.
  HeadlessDisplay display = ListShown(variant, Dir(dir));
  EXPECT_EQ(CellsText(display, 0, 0, 1, 8), "│ TITLE ");
  EXPECT_EQ(CellsText(display, 0, 12, 6, 10), "┌────────┐");
  EXPECT_EQ(CellsText(display, 0, 12, 7, 10), "│B       │");
  EXPECT_EQ(CellsText(display, 0, 12, 8, 10), "│GAMMA   │");
  EXPECT_EQ(CellsText(display, 0, 12, 9, 10), "│ALPHA   │");
  EXPECT_EQ(CellsText(display, 0, 12, 10, 10), "└────────┘");
  EXPECT_EQ(CellsText(display, 0, 25, 7, 48), "Choose a configuration file or hit <ESC> to quit");
  // RowAttributes gives two hex digits a column, so column 13 starts at digit 26 and sixteen
  // digits cover the eight columns of a name.
  EXPECT_EQ(display.RowAttributes(0, 7).substr(13 * 2, 16), "7171717171717171");
  EXPECT_EQ(display.RowAttributes(0, 8).substr(13 * 2, 16), "1717171717171717");
  EXPECT_EQ(display.RowAttributes(0, 7).substr(25 * 2, 2), "47");
  // No shadows in the main program's chooser.
  EXPECT_EQ(display.RowAttributes(0, 11).substr(13 * 2, 2), "07");
  EXPECT_EQ(display.ReadCursorShape(), screen::HiddenCursor);
}

TEST(Chooser, KeysMoveWithWrapAndEnterOrEscEnd) {
  test_support::TempDir dir;
  // The falling stamps make the list a, b, c. Three Downs go to b, to c and round to a; Down, Up,
  // Down ends on b.
  std::string a = MakeFile(dir, "a.pko", 448, 3000);
  std::string b = MakeFile(dir, "b.pko", 448, 2000);
  std::string c = MakeFile(dir, "c.pko", 448, 1000);
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    std::string expected;
  } cases[] = {
      {"Enter at once", {key::kEnter}, a},
      {"Up on the first entry", {key::kUp, key::kEnter}, c},
      {"Down on the last entry", {key::kDown, key::kDown, key::kDown, key::kEnter}, a},
      {"Down then Up", {key::kDown, key::kUp, key::kDown, key::kEnter}, b},
      {"other keys ignored", {screen::CharKey('x'), key::kLeft, key::F(1), key::kEnter}, a},
      // Arrows by scan code alone, whatever the character code.
      {"scan code only", {screen::KeyCode(screen::scan::kDown, '2'), key::kEnter}, b},
      {"Esc", {key::kDown, key::kEsc}, ""},
      // ♪ and ← as typed: the CP437 glyphs of 13 and 27, without a scan code.
      {"typed glyphs of Enter and Esc",
       {screen::KeyCode(0, 13), screen::KeyCode(0, 27), key::kDown, key::kEnter},
       b},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    for (uint16_t k : test.keys) display.PushKey(k);
    HeadlessDisplay before;
    Choice run = Choose(display, Main(), Dir(dir));
    EXPECT_EQ(run.name, test.expected) << test.what;
    EXPECT_EQ(run.exit_status, 0) << test.what;
    // One wait for each queued key shows that the list went on until the last key and ended there.
    // An early end would leave keys unread, and a late one would run out of them.
    EXPECT_EQ(display.KeyWaits(), static_cast<int>(test.keys.size())) << test.what;
    EXPECT_EQ(display.Page(0), before.Page(0)) << test.what;
  }
}

TEST(Chooser, SeventeenFilesListOnlyTheFirstSixteenFound) {
  test_support::TempDir dir;
  for (int i = 0; i < 17; ++i) {
    MakeFile(dir, "f" + std::to_string(10 + i) + ".pko", 448, 1000 + i);
  }
  // Sixteen entries put the bottom border on row 16 + 7 = 23; a seventeenth would push it to 24.
  // Which file is left out is not looked at.
  HeadlessDisplay display = ListShown(Main(), Dir(dir));
  EXPECT_EQ(CellsText(display, 0, 12, 23, 10), "└────────┘");
  EXPECT_EQ(CellsText(display, 0, 12, 22, 1), "│");
}

TEST(Chooser, EqualStampsFollowTheExchangeRule) {
  test_support::TempDir dir;
  MakeFile(dir, "one.pko", 448, 5000);
  MakeFile(dir, "two.pko", 448, 5000);
  MakeFile(dir, "three.pko", 448, 6000);
  std::vector<platform::FoundFile> found = platform::FindFiles(Dir(dir), "*.PKO");
  ASSERT_EQ(found.size(), 3u);
  // THREE is the newest and its place is certain, but the order of the two equal stamps can depend
  // on the order in which the directory gives them. The expected order is therefore taken from the
  // same search and sort, and the test checks that the window follows it.
  std::vector<config::ChooserEntry> expected =
      config::SearchConfigFiles(Dir(dir), false, false).entries;
  config::SortNewestFirst(expected);
  EXPECT_EQ(expected[0].name, "THREE");

  HeadlessDisplay display = ListShown(Main(), Dir(dir));
  for (int k = 0; k < 3; ++k) {
    std::string shown = expected[k].name;
    shown.resize(8, ' ');
    EXPECT_EQ(CellsText(display, 0, 13, 7 + k, 8), shown) << k;
  }
}

TEST(Chooser, NamedConfigWithoutWildcardsTakesThatFile) {
  test_support::TempDir dir;
  std::string a = MakeFile(dir, "a.pko", 448, 1000);
  MakeFile(dir, "b.pko", 448, 2000);
  HeadlessDisplay display;
  // With named_config set the name itself is searched for; a search of the directory would find
  // b.pko too and bring up a list.
  Choice run = Choose(display, Main(), dir.Path("A.PKO"), true);
  EXPECT_EQ(run.name, a);
  EXPECT_EQ(display.KeyWaits(), 0);
}

TEST(Chooser, NamedConfigSingleMatchIsThatFileWhateverItsExtension) {
  // The file named must be used as it is, also when its name has no
  // three-letter extension to strip and put back.
  struct Case {
    std::string file;
    std::string argument;
  };
  const Case cases[] = {
      {"myconfig", "MYCONFIG"},
      {"home.conf", "HOME.CONF"},
      {"x.pk", "X.PK"},
      {"mail.pko", "MAIL.P?O"},
  };
  for (const Case& c : cases) {
    test_support::TempDir dir;
    std::string file = MakeFile(dir, c.file, 448, 1000);
    // A second file shows that the argument is what is searched for: taking the directory's .pko
    // files would give this one, alone or in a list.
    MakeFile(dir, "other.pko", 448, 2000);
    HeadlessDisplay display;
    Choice run = Choose(display, Main(), dir.Path(c.argument), true);
    EXPECT_EQ(run.name, file) << c.argument;
    EXPECT_EQ(display.KeyWaits(), 0) << c.argument;
  }
}

TEST(Chooser, NamedConfigListGivesBackThePkoExtension) {
  test_support::TempDir dir;
  MakeFile(dir, "a.bak", 448, 2000);
  MakeFile(dir, "b.bak", 448, 1000);
  HeadlessDisplay display{key::kEnter};
  Choice run = Choose(display, Main(), dir.Path("*.BAK"), true);
  // The files end in .bak, but a choice from the list is given .PKO, so the name returned is not
  // spelled like the file listed.
  EXPECT_EQ(run.name, Dir(dir) + "a.PKO");
}

TEST(Chooser, ShortNamesAreListedAndGivenBackWhole) {
  test_support::TempDir dir;
  std::string ab = MakeFile(dir, "ab", 448, 2000);
  MakeFile(dir, "abcde.pko", 448, 1000);
  {
    HeadlessDisplay display;
    Choice run = Choose(display, Main(), dir.Path("AB"), true);
    EXPECT_EQ(run.name, ab);
  }
  HeadlessDisplay listed{key::kEnter};
  Choice run = Choose(listed, Main(), dir.Path("A*"), true);
  // ChooseConfigFile passes .PKO here as well, but ab, which has no extension, comes back as it
  // is.
  EXPECT_EQ(run.name, ab);
}

TEST(Chooser, DirectoryArgumentEndingInSlash) {
  test_support::TempDir dir;
  MakeFile(dir, "sub/x.pko", 448, 1000);
  std::string y = MakeFile(dir, "sub/y.pko", 448, 2000);
  HeadlessDisplay display{key::kEnter};
  Choice run = Choose(display, Main(), dir.Path("sub/"));
  EXPECT_EQ(run.name, y);
}

TEST(SetupChooser, OnlyRecordSizedFilesAndTheListEvenForOne) {
  test_support::TempDir dir;
  std::string good = MakeFile(dir, "good.pko", config::kRecordSize, 1000);
  // One byte too long, and newer: had it been let in, it would stand in row 7 above good.pko.
  MakeFile(dir, "long.pko", config::kRecordSize + 1, 2000);
  HeadlessDisplay display = ListShown(SetupChooserVariant(), Dir(dir));
  EXPECT_EQ(CellsText(display, 0, 12, 7, 10), "│GOOD    │");
  EXPECT_EQ(CellsText(display, 0, 12, 8, 10), "└────────┘");

  HeadlessDisplay taken{key::kEnter};
  Choice run = Choose(taken, SetupChooserVariant(), Dir(dir));
  EXPECT_EQ(run.name, good);
}

TEST(Chooser, UnicodeRecordsAreListedAsTheDirectoryHoldsThem) {
  test_support::TempDir dir;
  // kFlagOn makes these records of Unicode mode, whose names keep the case of their letters, while
  // pcmode.pko is shown in capitals. The falling stamps fix the rows.
  MakeFile(dir, "Łódź.pko", config::kRecordSize, 4000, config::kFlagOn);
  MakeFile(dir, "日本語ですよ.pko", config::kRecordSize, 3000, config::kFlagOn);
  MakeFile(dir, "MixedCase.pko", config::kRecordSize, 2000, config::kFlagOn);
  MakeFile(dir, "pcmode.pko", config::kRecordSize, 1000);
  HeadlessDisplay display = ListShown(Main(), Dir(dir));
  EXPECT_EQ(CellsText(display, 0, 12, 7, 10), "│Łódź    │");
  // Four wide glyphs fill the eight columns; the rest is not shown.
  EXPECT_EQ(CellsText(display, 0, 13, 8, 8), "日本語で");
  EXPECT_EQ(CellsText(display, 0, 12, 9, 10), "│MixedCas│");
  EXPECT_EQ(CellsText(display, 0, 12, 10, 10), "│PCMODE  │");
}

TEST(SetupChooser, NothingOfRecordSizeTouchesNothing) {
  test_support::TempDir dir;
  MakeFile(dir, "long.pko", config::kRecordSize + 1, 2000);
  HeadlessDisplay display;
  HeadlessDisplay untouched;
  // The same empty result gives status 2 and a message in the main variant; here report_not_found
  // is off.
  Choice run = Choose(display, SetupChooserVariant(), Dir(dir));
  EXPECT_EQ(run.name, "");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(display.Page(0), untouched.Page(0));
}

TEST(SetupChooser, BackgroundStaysAndTheLargeBoxIsClearedOnLeaving) {
  test_support::TempDir dir;
  MakeFile(dir, "a.pko", config::kRecordSize, 1000);
  MakeFile(dir, "b.pko", config::kRecordSize, 2000);
  HeadlessDisplay shown = ListShown(SetupChooserVariant(), Dir(dir));
  // The version is spelled out here and again below, so a change of kPelkoVersion needs both
  // strings changed.
  EXPECT_EQ(CellsText(shown, 0, 7, 1, 24), "Pelko 3.30 SetUp Utility");
  EXPECT_EQ(CellsText(shown, 0, 0, 2, 2), "├─");
  EXPECT_EQ(CellsText(shown, 0, 78, 2, 2), "─┤");
  EXPECT_EQ(CellsText(shown, 0, 0, 24, 1), "└");
  EXPECT_EQ(shown.RowAttributes(0, 7).substr(13 * 2, 4), "0707");  // current entry
  EXPECT_EQ(shown.RowAttributes(0, 8).substr(13 * 2, 4), "7070");
  EXPECT_EQ(shown.RowAttributes(0, 7).substr(25 * 2, 2), "4F");
  // Shadows: the row under the list box and the column right of the message box.
  EXPECT_EQ(shown.RowAttributes(0, 10).substr(13 * 2, 2), "08");
  EXPECT_EQ(shown.RowAttributes(0, 7).substr(75 * 2, 2), "08");
  EXPECT_EQ(shown.ReadCursorShape(), screen::NormalCursor);  // cursor left alone

  HeadlessDisplay display{key::kEsc};
  Choice run = Choose(display, SetupChooserVariant(), Dir(dir));
  EXPECT_EQ(run.name, "");
  EXPECT_EQ(CellsText(display, 0, 7, 1, 24), "Pelko 3.30 SetUp Utility");
  // save_screen is off, so these rows are blank only because the variant clears them: the list,
  // the shadows and the message go, while the side borders in columns 0 and 79 stay.
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(display.RowText(0, row), "│" + std::string(78, ' ') + "│") << row;
    std::string blue;
    for (int i = 0; i < 80; ++i) blue += "17";
    EXPECT_EQ(display.RowAttributes(0, row), blue) << row;
  }
}

}  // namespace
}  // namespace pelko::chooser
