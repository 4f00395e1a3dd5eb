/*
 * Plays scripted key presses to the set-up pages on a headless display, then checks the screen
 * cells, their colour attributes and the record in memory. A run goes through RunPage, which
 * reports whether the page returned or was still waiting when the keys ran out; the second outcome
 * is used on purpose, to stop a page halfway and look at what it has drawn. SetupState outlives a
 * run, so a test that runs twice with one state sees the first run's record values and page_item.
 * Tests that need another current directory work in a child process and report through its exit
 * code.
 */
#include "setup/pages.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "setup/setup_state.h"
#include "support/in_child.h"
#include "support/screen_assert.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace pelko::setup {
namespace {

using screen::HeadlessDisplay;
namespace key = screen::key;
using test_support::CellsText;
using test_support::Repeat;

using PageFunction = void (*)(screen::Screen&, SetupState&);

// Runs the page with the keys; true when it returned, false when it was
// still waiting for a key as the script ran out.
bool RunPage(HeadlessDisplay& display, SetupState& state, PageFunction page,
             std::initializer_list<uint16_t> keys) {
  // The keys join the end of the display's queue, behind those a test has pushed itself. That is
  // why many tests push their script first, text included, and then pass an empty list here.
  display.PushKeys(keys);
  // Each run gets a Screen of its own, but the cells belong to the display, so a test can go on
  // reading them after the Screen is gone.
  screen::Screen screen(display);
  try {
    page(screen, state);
  } catch (const screen::KeysExhausted&) {
    // The exception ends the page in the middle of its key loop, and the display keeps the page or
    // prompt as it stood then. The layout checks depend on this: a page that returns has already
    // put the old screen back.
    return false;
  }
  return true;
}

// Builds the expected PC-mode names with the program's own byte-wise UpcaseChar. The cast to
// uint8_t keeps a byte above 127 from arriving as a negative number where char is signed.
std::string Upcased(std::string text) {
  for (char& c : text) c = static_cast<char>(UpcaseChar(static_cast<uint8_t>(c)));
  return text;
}

// Text of item k of a page menu at top row top, from column 14, without the
// blanks that fill its slot.
std::string Item(const HeadlessDisplay& display, int top, int k, int width = 13) {
  // Column 14 is the first cell inside the frame, whose left edge is column 13. The default width
  // of 13 fits the pages with a 15-column frame; the End page needs 14.
  std::string text = CellsText(display, 0, 14, top + k, width);
  // For a slot of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
  // is an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The attribute of the item's first cell as two hex digits: "07" on the highlighted item, "70" on
// the others. A row string holds two digits for a column, so column 14 begins at index 28.
std::string Highlighted(const HeadlessDisplay& display, int top, int k) {
  return display.RowAttributes(0, top + k).substr(14 * 2, 2);
}

TEST(SetupPages, FlagAndCharacterSetTexts) {
  EXPECT_EQ(OnOffText(0xFF), "On");
  EXPECT_EQ(OnOffText(0x00), "Off");
  EXPECT_EQ(CharSetText(12), " 7-Bit");
  EXPECT_EQ(CharSetText(0), "IBM-PC");
  // The low byte of 0x010C is 12, so this fails if the value is cut to one byte before it is
  // compared. The whole 16-bit value has to be 12 for the 7-bit set.
  EXPECT_EQ(CharSetText(0x010C), "IBM-PC");
}

TEST(SetupPages, FilesText) {
  EXPECT_EQ(FilesText(0x00), "Files  PC-437");
  EXPECT_EQ(FilesText(0xFF), "Files   UTF-8");
  EXPECT_EQ(FilesText(0x22), "Files   UTF-8");
}

// The strings are the menus' whole item lists, with "~" between items. Values are padded to end in
// the same column: "Files  PC-437" and "Files   UTF-8" are both 13 characters, the inner width of
// the frame. A height of 3 is shown as "03". The flags not set here show that a new record has
// them off.
TEST(SetupPages, ItemTexts) {
  config::ConfigRecord record;
  record.CutLineOn = 0xFF;
  record.BorderWidth = 72;
  record.BorderHeight = 3;
  record.CharSet = 12;
  EXPECT_EQ(SignatureItems(record), "Cut-Line  On~Change File~Main Menu");
  EXPECT_EQ(PhrasesItems(record), "Format    Off~Change File~Main Menu");
  EXPECT_EQ(TagLineItems(record), "TagLine   Off~Edit TagLine~Main Menu");
  EXPECT_EQ(BorderItems(record),
            "Border    Off~Width     72~Height    03~ASCII   7-Bit~Local     n/a~"
            "Echoed    n/a~Main Menu");
  EXPECT_EQ(TextItems(record), "Files  PC-437~Main Menu");
  record.UnicodeOn = 0xFF;
  EXPECT_EQ(TextItems(record), "Files   UTF-8~Main Menu");
  EXPECT_EQ(ColorsItems(record),
            "Frame~Sig-Block~Tag-Phrases~Highlight~Prompts~Help~View Frame~View Text~Messages~"
            "Status~Main Menu");
}

TEST(SetupPages, TextPageLayout) {
  HeadlessDisplay display;
  SetupState state;
  // With no keys the page draws itself and waits at once, so false is the expected result and the
  // display holds the freshly opened page.
  ASSERT_FALSE(RunPage(display, state, TextPage, {}));
  EXPECT_EQ(CellsText(display, 0, 13, 9, 15), "┌─────────────┐");
  EXPECT_EQ(Item(display, 9, 1), "Files  PC-437");
  EXPECT_EQ(Item(display, 9, 2), "Main Menu");
  EXPECT_EQ(CellsText(display, 0, 13, 12, 15), "└─────────────┘");
  EXPECT_EQ(Highlighted(display, 9, 1), "07");
  EXPECT_EQ(display.RowAttributes(0, 10).substr(14 * 2, 2), "07");
  EXPECT_EQ(display.RowAttributes(0, 11).substr(14 * 2, 2), "70");
  // The shadow, inside the window that the page saves.
  EXPECT_EQ(display.RowAttributes(0, 13).substr(14 * 2, 2), "08");
  // The frame covers columns 13 to 27 and rows 9 to 12, so column 28 and row 13 belong to the
  // shadow. The page has to save and restore them along with the frame, or a dark edge would stay
  // behind.
  EXPECT_EQ(display.RowAttributes(0, 10).substr(28 * 2, 2), "08");

  // "Main Menu" gives the window (13, 9) to (28, 13) back.
  HeadlessDisplay left;
  const screen::ScreenImage before = left.Page(0);
  EXPECT_TRUE(RunPage(left, state, TextPage, {key::kDown, key::kEnter}));
  EXPECT_EQ(left.Page(0), before);
  // Leaving through "Main Menu" records its item number, 2 on this page, and the next page opened
  // with this state starts from it.
  EXPECT_EQ(state.page_item, 2);
}

TEST(SetupPages, TextPageTogglesTheFileMode) {
  struct Case {
    uint8_t before;
    const char* shown;
    uint8_t after;
    const char* shown_after;
  } cases[] = {
      {0x00, "Files  PC-437", 0xFF, "Files   UTF-8"},
      {0xFF, "Files   UTF-8", 0x00, "Files  PC-437"},
      // A hand-made byte is Unicode mode, and Enter writes 0x00.
      {0x22, "Files   UTF-8", 0x00, "Files  PC-437"},
  };
  for (const Case& test : cases) {
    HeadlessDisplay shown;
    SetupState state;
    state.record.UnicodeOn = test.before;
    // The unary plus turns the uint8_t into an int, so a failure prints a number and not a raw
    // character.
    ASSERT_FALSE(RunPage(shown, state, TextPage, {})) << +test.before;
    EXPECT_EQ(Item(shown, 9, 1), test.shown) << +test.before;
    // Copied before the toggle, so that the comparison of the encoded records below proves that
    // Enter changed UnicodeOn and no other stored field.
    config::ConfigRecord others = state.record;

    HeadlessDisplay toggled;
    ASSERT_FALSE(RunPage(toggled, state, TextPage, {key::kEnter})) << +test.before;
    EXPECT_EQ(state.record.UnicodeOn, test.after) << +test.before;
    EXPECT_EQ(Item(toggled, 9, 1), test.shown_after) << +test.before;
    EXPECT_EQ(Highlighted(toggled, 9, 1), "07") << +test.before;
    others.UnicodeOn = test.after;
    EXPECT_EQ(config::EncodeRecord(state.record), config::EncodeRecord(others)) << +test.before;
  }
}

TEST(SetupPages, HeightCountsToNineAndBackToZero) {
  // Indexed by the number of presses, from 0 to 10. The ninth press gives "09" and the tenth wraps
  // to "00", so a height never needs more than one digit.
  const char* expected[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "00"};
  for (int presses = 0; presses <= 10; ++presses) {
    HeadlessDisplay display;
    SetupState state;
    // Two Downs go from item 1 to item 3, "Height"; the presses of Enter pushed after them all act
    // on that item, because the highlight stays there after a change.
    display.PushKeys({key::kDown, key::kDown});
    for (int i = 0; i < presses; ++i) display.PushKey(key::kEnter);
    ASSERT_FALSE(RunPage(display, state, BorderPage, {}));
    EXPECT_EQ(Item(display, 8, 3), std::string("Height    ") + expected[presses]) << presses;
    EXPECT_EQ(Highlighted(display, 8, 3), "07") << presses;
  }
}

TEST(SetupPages, WidthSteps) {
  struct Case {
    uint8_t width;
    uint8_t after;
  } cases[] = {{80, 60}, {45, 46}, {79, 80}, {60, 61}, {200, 60}, {0, 1}};
  for (const Case& test : cases) {
    HeadlessDisplay shown;
    SetupState state;
    state.record.BorderWidth = test.width;
    ASSERT_FALSE(RunPage(shown, state, BorderPage, {key::kDown})) << +test.width;
    EXPECT_EQ(Item(shown, 8, 2), "Width     " + TwoDigits(test.width).str()) << +test.width;

    // The first run only moved the highlight, so the width is still the case's own and the page
    // opens on item 1 again. One Down therefore reaches "Width" in this run too.
    HeadlessDisplay stepped;
    ASSERT_FALSE(RunPage(stepped, state, BorderPage, {key::kDown, key::kEnter})) << +test.width;
    EXPECT_EQ(state.record.BorderWidth, test.after) << +test.width;
    EXPECT_EQ(Item(stepped, 8, 2), "Width     " + TwoDigits(test.after).str()) << +test.width;
    EXPECT_EQ(Highlighted(stepped, 8, 2), "07") << +test.width;
  }
}

TEST(SetupPages, CharacterSetToggles) {
  HeadlessDisplay display;
  SetupState state;
  state.record.CharSet = 12;
  ASSERT_FALSE(RunPage(display, state, BorderPage, {key::kDown, key::kDown, key::kDown}));
  EXPECT_EQ(Item(display, 8, 4), "ASCII   7-Bit");
  HeadlessDisplay toggled;
  // The same three Downs reach item 4 again: moving the highlight does not change page_item, only
  // a choice or Esc does. Enter then turns 12 into 0, the value the page writes for IBM-PC.
  ASSERT_FALSE(
      RunPage(toggled, state, BorderPage, {key::kDown, key::kDown, key::kDown, key::kEnter}));
  EXPECT_EQ(Item(toggled, 8, 4), "ASCII  IBM-PC");
  EXPECT_EQ(state.record.CharSet, 0);
}

// End goes to item 7 and two Ups to item 5, "Local"; after its Enter, Down goes to item 6,
// "Echoed". Had either Enter left the page, RunPage would still return true, so page_item is
// checked as well: 0 means that Esc was the way out.
TEST(SetupPages, BorderPageLayoutAndNotAvailableItems) {
  HeadlessDisplay display;
  SetupState state;
  state.record.BorderOn = 0xFF;
  state.record.BorderWidth = 70;
  config::ConfigRecord before = state.record;
  // Enter on "Local" and "Echoed" changes nothing; Esc leaves.
  EXPECT_TRUE(
      RunPage(display, state, BorderPage,
              {key::kEnd, key::kUp, key::kUp, key::kEnter, key::kDown, key::kEnter, key::kEsc}));
  EXPECT_EQ(state.record.BorderOn, before.BorderOn);
  EXPECT_EQ(state.record.BorderWidth, before.BorderWidth);
  EXPECT_EQ(state.page_item, 0);

  HeadlessDisplay shown;
  // Esc left page_item at 0, which opens the page on item 1. This Enter therefore acts on "Border"
  // and turns 0xFF into 0x00.
  ASSERT_FALSE(RunPage(shown, state, BorderPage, {key::kEnter}));
  EXPECT_EQ(state.record.BorderOn, 0x00);
  EXPECT_EQ(CellsText(shown, 0, 13, 8, 15), "┌─────────────┐");
  EXPECT_EQ(Item(shown, 8, 1), "Border    Off");
  EXPECT_EQ(Item(shown, 8, 5), "Local     n/a");
  EXPECT_EQ(Item(shown, 8, 6), "Echoed    n/a");
  EXPECT_EQ(Item(shown, 8, 7), "Main Menu");
  EXPECT_EQ(CellsText(shown, 0, 13, 16, 15), "└─────────────┘");
}

// The flags are complemented, not set to a fixed value: 0x00 gives 0xFF, 0xFF gives 0x00, and 0x01
// gives 0xFE. This differs from "Files" on the text page, where a byte other than 0x00 becomes
// 0x00.
TEST(SetupPages, FlagsToggleByComplement) {
  struct Case {
    const char* what;
    PageFunction page;
    int top;
    // A pointer to the record's member lets one loop check three pages, each against the flag its
    // first item changes.
    uint8_t config::ConfigRecord::*flag;
    const char* label;
  } cases[] = {
      {"cut line", SignaturePage, 5, &config::ConfigRecord::CutLineOn, "Cut-Line  "},
      {"format", PhrasesPage, 6, &config::ConfigRecord::FormatOn, "Format    "},
      {"tag-line", TagLinePage, 7, &config::ConfigRecord::TagLineOn, "TagLine   "},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    SetupState state;
    ASSERT_FALSE(RunPage(display, state, test.page, {key::kEnter})) << test.what;
    EXPECT_EQ(state.record.*test.flag, 0xFF) << test.what;
    EXPECT_EQ(Item(display, test.top, 1), std::string(test.label) + "On") << test.what;
    // The state is kept between these runs, so each Enter acts on the byte the last one left. The
    // page opens on item 1 again, the item chosen before.
    ASSERT_FALSE(RunPage(display, state, test.page, {key::kEnter})) << test.what;
    EXPECT_EQ(state.record.*test.flag, 0x00) << test.what;
    // A hand-made flag byte stays other than 0x00 and 0xFF.
    state.record.*test.flag = 0x01;
    ASSERT_FALSE(RunPage(display, state, test.page, {key::kEnter})) << test.what;
    EXPECT_EQ(state.record.*test.flag, 0xFE) << test.what;
  }
}

TEST(SetupPages, MainMenuItemOrEscGivesTheScreenBack) {
  for (uint16_t leave : {key::kEnd, key::kEsc}) {
    HeadlessDisplay display;
    screen::Screen screen(display);
    // Puts something other than the plain background partly under the page's window, which starts
    // at column 13, row 7. A page that merely cleared its area on leaving would fail the
    // comparison.
    screen.DrawBox(0, screen::Rect{4, 4, 18, 12}, 0x70);
    screen::ScreenImage before = display.Page(0);
    SetupState state;
    if (leave == key::kEsc) {
      display.PushKey(key::kEsc);
    } else {
      display.PushKeys({leave, key::kEnter});
    }
    EXPECT_TRUE(RunPage(display, state, TagLinePage, {}));
    EXPECT_EQ(display.Page(0), before);
  }
}

TEST(SetupPages, EscInTheTagLinePromptLeavesTheTagLine) {
  HeadlessDisplay display;
  SetupState state;
  state.record.TagLine = ShortString<78>("Old line");
  config::ConfigRecord before = state.record;
  display.PushKeys({key::kDown, key::kEnter});
  display.PushText("New");
  ASSERT_FALSE(RunPage(display, state, TagLinePage, {}));
  // The prompt window, yellow on red, with its text on the top line.
  EXPECT_EQ(CellsText(display, 0, 3, 11, 31), "┌ Enter a TagLine (optional): ─");
  // Typing overwrites from the start of the old text: "New" replaces "Old" and " line" stays.
  EXPECT_EQ(CellsText(display, 0, 4, 12, 8), "New line");
  EXPECT_EQ(display.RowAttributes(0, 12).substr(4 * 2, 2), "4E");
  EXPECT_EQ(CellsText(display, 0, 76, 13, 1), "┘");
  EXPECT_TRUE(RunPage(display, state, TagLinePage, {key::kEsc, key::kEsc}));
  EXPECT_EQ(state.record.TagLine, before.TagLine);
}

TEST(SetupPages, TagLineKeepsItsBytesAndTakesNoControlKey) {
  // Ctrl-G, Tab and Ctrl-Z type nothing; ☺ as the terminal sends it is
  // typed (byte 1 in PC mode); the bytes below 32 the line had stay.
  struct Case {
    bool unicode;
    std::string want;
  };
  for (const Case& c : {Case{false, "\x0e Music\t!\x01"}, Case{true, "\x0e Music\t!\u263A"}}) {
    HeadlessDisplay display;
    SetupState state;
    state.record.UnicodeOn = c.unicode ? config::kFlagOn : config::kFlagOff;
    state.record.TagLine.Assign("\x0e Music\t!");
    // End puts the cursor behind the old text, so the one key that types something is appended and
    // the old bytes can be compared unchanged.
    display.PushKeys({key::kDown, key::kEnter, key::kEnd});
    display.PushKeys({screen::KeyCode(screen::ScanCodeOfChar('g'), 7), key::kTab,
                      screen::KeyCode(screen::ScanCodeOfChar('z'), 26), screen::KeyCode(0, 1)});
    // Enter stores the line and returns to the menu; Esc then leaves the page and sets page_item
    // to 0. The second run below can thus reach the prompt with a single Down again.
    display.PushKeys({key::kEnter, key::kEsc});
    EXPECT_TRUE(RunPage(display, state, TagLinePage, {}));
    EXPECT_EQ(state.record.TagLine.str(), c.want) << c.unicode;
    // Enter alone keeps it as it is.
    display.PushKeys({key::kDown, key::kEnter, key::kEnter, key::kEsc});
    EXPECT_TRUE(RunPage(display, state, TagLinePage, {}));
    EXPECT_EQ(state.record.TagLine.str(), c.want) << c.unicode;
  }
}

TEST(SetupPages, RelativeSigFileBecomesAFullUpperCasePath) {
  HeadlessDisplay display;
  SetupState state;
  display.PushKeys({key::kDown, key::kEnter});
  display.PushText("sigs/My.Sig");
  display.PushKeys({key::kEnter});
  // The result is false because Enter closes only the prompt; the page goes back to its menu and
  // waits for the next key.
  ASSERT_FALSE(RunPage(display, state, SignaturePage, {}));
  EXPECT_EQ(CellsText(display, 0, 13, 5, 15), "┌─────────────┐");
  std::string full = Upcased((std::filesystem::current_path() / "sigs/My.Sig").string());
  EXPECT_EQ(state.record.SigFile.str(), full.substr(0, 78));
}

// Change File from a directory deeper than the record's name could hold,
// with the record elsewhere: Esc changes nothing (and says nothing), a name
// typed past the field is refused with the old one kept, and a relative
// name is found beside the record first.
TEST(SetupPages, ChangeFileEscChangesNothingACutNameIsRefusedARelativeOneIsBesideTheRecord) {
  test_support::TempDir dir;
  // The 72 letters, a slash and "PELKO.SIG" already make 82 bytes, over the record's 78. A name
  // resolved against this directory cannot be stored, so the last case passes only if the record's
  // directory is tried first.
  const std::string deep = dir.Path(std::string(72, 'd'));
  std::filesystem::create_directory(deep);
  dir.Write("rec/PELKO.SIG", "Beside\r\n");
  const std::string record_file = dir.Path("rec/C.PKO");
  const std::string beside = Upcased(dir.Path("rec/PELKO.SIG"));
  // The length depends on where the temporary directory lies. If the expected path itself passed
  // 78 bytes, the page would rightly refuse it, so the test stops here with a clear reason.
  ASSERT_LE(beside.size(), 78u);
  struct Case {
    const char* name;
    std::string typed;
    uint16_t end;
    std::string_view message;  // shown in the prompt's place; "" for none
    std::string stored;        // "" for the old name, PELKO.SIG
  };
  // The third name has 106 characters and must be refused, not cut and stored. In the last case
  // nothing is typed: Enter alone accepts the old PELKO.SIG, and the page still expands it to a
  // full path.
  const Case cases[] = {
      {"Esc after typing", "zz", key::kEsc, "", ""},
      {"Esc alone", "", key::kEsc, "", ""},
      {"a name past the field", "/" + std::string(105, 'p'), key::kEnter, kNameCut, ""},
      {"a relative name", "", key::kEnter, "", beside},
  };
  for (const Case& c : cases) {
    // The current directory belongs to the whole process, so it is changed in a child and the
    // other tests keep theirs. The lambda's result is the child's exit code: 0 for success, 10 to
    // 14 for the step that failed.
    const int code = test_support::RunInChild(false, [&] {
      if (chdir(deep.c_str()) != 0) return 10;
      HeadlessDisplay display;
      SetupState state;
      state.config_file_name = record_file;
      state.record.SigFile = ShortString<78>("PELKO.SIG");
      display.PushKeys({key::kDown, key::kEnter});
      display.PushText(c.typed);
      display.PushKeys({c.end});
      if (RunPage(display, state, SignaturePage, {})) return 11;  // the page waits for a key
      // A message takes the place of the prompt's text, at column 4 of row 7. Only the 58 columns
      // of kNameCut are read, so kPathTooLong, with 62 characters, is recognised by its first 20.
      const std::string shown = CellsText(display, 0, 4, 7, static_cast<int>(kNameCut.size()));
      const bool message = shown == kNameCut || shown.starts_with(kPathTooLong.substr(0, 20));
      // Fails both ways: when a message is shown that the case does not expect, and when an
      // expected one is missing. The Esc cases need the first, since leaving the prompt must say
      // nothing.
      if (message != !c.message.empty()) return 12;
      if (!c.message.empty() && shown != c.message) return 13;
      if (state.record.SigFile.str() != (c.stored.empty() ? "PELKO.SIG" : c.stored)) return 14;
      return 0;
    });
    EXPECT_EQ(code, 0) << c.name;
  }
}

TEST(SetupPages, SignaturePromptWindow) {
  HeadlessDisplay display;
  SetupState state;
  state.record.SigFile = ShortString<78>("/A.SIG");
  ASSERT_FALSE(RunPage(display, state, SignaturePage, {key::kDown, key::kEnter}));
  EXPECT_EQ(CellsText(display, 0, 3, 6, 42), "┌ Enter path and name of Signature file: ─");
  // The old name is already in the field when the prompt opens, starting right behind the frame,
  // and can be edited or accepted as it is.
  EXPECT_EQ(CellsText(display, 0, 3, 7, 8), "│/A.SIG ");
  EXPECT_EQ(display.RowAttributes(0, 7).substr(3 * 2, 2), "4E");
}

// The limit counts bytes, and exactly 78 still fits. A slash and 77 letters make 78 and are kept;
// one letter more is refused. In Unicode mode, 1 + 74 + 3 bytes for "日" are 78 as well, though
// only 76 characters. PC mode returns the name in upper case, Unicode mode as typed.
TEST(SetupPages, AFullPathLongerThan78BytesIsRefused) {
  const struct {
    std::string name;
    config::TextMode mode;
    std::optional<std::string> kept;
  } cases[] = {
      {"/" + std::string(77, 'a'), config::TextMode::kPc, "/" + std::string(77, 'A')},
      {"/" + std::string(78, 'a'), config::TextMode::kPc, std::nullopt},
      {"/" + std::string(100, 'a') + ".sig", config::TextMode::kPc, std::nullopt},
      {"/" + std::string(74, 'a') + "日", config::TextMode::kUnicode,
       "/" + std::string(74, 'a') + "日"},
      {"/" + std::string(76, 'a') + "日.sig", config::TextMode::kUnicode, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<ShortString<78>> full = ExpandedFileName(c.name, c.mode);
    EXPECT_EQ(full.has_value(), c.kept.has_value()) << c.name;
    if (full && c.kept) {
      EXPECT_EQ(full->str(), *c.kept);
    }
  }
}

TEST(SetupPages, ChangeFileRefusesANameWhoseFullPathDoesNotFit) {
  // A short name typed in a deep directory: its full path passes 78 bytes.
  test_support::TempDir dir;
  const std::string deep = dir.Path(std::string(60, 'd'));
  std::filesystem::create_directory(deep);
  for (PageFunction page : {SignaturePage, PhrasesPage}) {
    const int code = test_support::RunInChild(false, [&] {
      if (chdir(deep.c_str()) != 0) return 10;
      // The row of the prompt's top edge, not of the page's: the signature page starts at row 5
      // and the tag-phrases page at row 6. The message is one row lower, inside the frame.
      const int top = page == SignaturePage ? 6 : 10;
      // Stopped at the message; then run through to the end.
      for (bool through : {false, true}) {
        HeadlessDisplay display;
        SetupState state;
        state.record.SigFile = ShortString<78>("/HOME/A.SIG");
        state.record.PhraseFile = ShortString<78>("/HOME/A.TAG");
        display.PushKeys({key::kDown, key::kEnter});
        // Thirty letters cover all 11 characters of the old name, so the leading slash is gone and
        // the name is relative. With the directory's 60 letters and a slash that makes 91 bytes
        // before the rest of the path is counted.
        display.PushText(std::string(30, 'n'));
        display.PushKeys({key::kEnter});
        // The message waits for a key of its own: the first Esc dismisses it and the second leaves
        // the page. With only one, the page would still be waiting.
        if (through) display.PushKeys({key::kEsc, key::kEsc});
        if (RunPage(display, state, page, {}) != through) return 11;
        if (!through && CellsText(display, 0, 4, top + 1, static_cast<int>(kPathTooLong.size())) !=
                            kPathTooLong) {
          return 12;
        }
        // Both names are compared for either page, so a refused name that was written to the other
        // page's field would show up too.
        if (state.record.SigFile != "/HOME/A.SIG" || state.record.PhraseFile != "/HOME/A.TAG") {
          return 13;
        }
      }
      return 0;
    });
    EXPECT_EQ(code, 0) << (page == SignaturePage ? "signature" : "tag-phrases");
  }
}

// Each text prompt of the pages in either mode: Unicode mode stores UTF-8 and
// names as typed, PC mode the CP437 prompt's text and upper-case names.
struct PromptCase {
  const char* name;
  PageFunction page;
  // Selects the record field the prompt writes, and also tells the test whether to expect a plain
  // text or a file name.
  ShortString<78> config::ConfigRecord::*field;
  bool unicode;
  std::string typed;
  std::string stored;  // what follows the current directory for a name
};

class SetupPromptTest : public ::testing::TestWithParam<PromptCase> {};

TEST_P(SetupPromptTest, StoresWhatWasTyped) {
  const PromptCase& c = GetParam();
  HeadlessDisplay display;
  SetupState state;
  state.record.UnicodeOn = c.unicode ? config::kFlagOn : config::kFlagOff;
  display.PushKeys({key::kDown, key::kEnter});
  display.PushTyped(c.typed);
  display.PushKeys({key::kEnter, key::kEsc});
  ASSERT_TRUE(RunPage(display, state, c.page, {}));
  std::string expected = c.stored;
  // The tag-line is stored as typed, while the file prompts store a full path. For those the
  // current directory is put in front, in upper case for PC mode because the whole path is
  // converted, not only the typed part.
  if (c.field != &config::ConfigRecord::TagLine) {
    const std::string cwd = std::filesystem::current_path().string() + "/";
    expected = (c.unicode ? cwd : Upcased(cwd)) + c.stored;
  }
  EXPECT_EQ((state.record.*c.field).str(), expected);
}

// In Unicode mode "e" followed by U+0301 is stored as the single character U+00E9. In PC mode "ó"
// becomes 0xA2 and "é" 0x82, and letters without a CP437 code are dropped. That expected string is
// written in two pieces because "d" is a hex digit: joined, "\xA2d" would be read as one escape.
// The last argument names the tests, so the case names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    BothModes, SetupPromptTest,
    ::testing::Values(
        PromptCase{"TagLineUnicode", TagLinePage, &config::ConfigRecord::TagLine, true,
                   "Łódź 日本語 🙂 e\u0301", "Łódź 日本語 🙂 \u00e9"},
        PromptCase{"TagLinePc", TagLinePage, &config::ConfigRecord::TagLine, false, "Łódź é",
                   "\xA2"
                   "d \x82"},  // CP437 lacks Ł and ź
        PromptCase{"SigFileUnicode", SignaturePage, &config::ConfigRecord::SigFile, true,
                   "Łódź/日本語.Sig", "Łódź/日本語.Sig"},
        PromptCase{"SigFilePc", SignaturePage, &config::ConfigRecord::SigFile, false, "sigs/My.Sig",
                   "SIGS/MY.SIG"},
        PromptCase{"PhraseFileUnicode", PhrasesPage, &config::ConfigRecord::PhraseFile, true,
                   "🙂/My Phrases.txt", "🙂/My Phrases.txt"},
        PromptCase{"PhraseFilePc", PhrasesPage, &config::ConfigRecord::PhraseFile, false, "my.tag",
                   "MY.TAG"}),
    [](const ::testing::TestParamInfo<PromptCase>& test) { return std::string(test.param.name); });

TEST(SetupPages, AUnicodeTagLineTakesOnlyWholeGlyphsWithinItsBytes) {
  HeadlessDisplay display;
  SetupState state;
  state.record.UnicodeOn = config::kFlagOn;
  display.PushKeys({key::kDown, key::kEnter});
  // 25 glyphs of 3 bytes: 75 of the 78; the emoji (4) would pass them and
  // ends what is taken: é and x, which would fit, are not taken behind it.
  std::string typed;
  for (int i = 0; i < 25; ++i) typed += "語";
  display.PushTyped(typed + "🙂" + "é" + "x" + "y");
  // One Enter and one Esc are enough to finish. A tag-line that was cut short is stored without a
  // message; a message would use up the Esc and leave the page waiting.
  display.PushKeys({key::kEnter, key::kEsc});
  ASSERT_TRUE(RunPage(display, state, TagLinePage, {}));
  EXPECT_EQ(state.record.TagLine.str(), typed);
}

// A page opens on the item number the last page left in the state, if it has such an item, and
// otherwise on item 1. Item 7 of the border page is kept by the colours page, which has 11 items,
// but falls back to 1 on the tag-line page, which has 3. Esc stores 0, so the next page starts on
// item 1 whatever was highlighted before.
TEST(SetupPages, PageItemIsCarriedToTheNextPage) {
  struct Case {
    const char* what;
    PageFunction first;
    std::initializer_list<uint16_t> keys;
    PageFunction next;
    int next_top;
    int highlighted;
  } cases[] = {
      {"Signature item 3 to Phrases", SignaturePage, {key::kEnd, key::kEnter}, PhrasesPage, 6, 3},
      {"Border item 7 to TagLine", BorderPage, {key::kEnd, key::kEnter}, TagLinePage, 7, 1},
      {"Esc to Border", SignaturePage, {key::kDown, key::kEsc}, BorderPage, 8, 1},
      {"Border item 7 to Text", BorderPage, {key::kEnd, key::kEnter}, TextPage, 9, 1},
      {"Text item 2 to Signature", TextPage, {key::kEnd, key::kEnter}, SignaturePage, 5, 2},
      {"Colors item 11 to Signature", ColorsPage, {key::kEnd, key::kEnter}, SignaturePage, 5, 1},
      {"Border item 7 to Colors", BorderPage, {key::kEnd, key::kEnter}, ColorsPage, 10, 7},
      {"Colors item 3, after its palette, to Signature",
       ColorsPage,
       {key::kDown, key::kDown, key::kEnter, key::kLeft, key::kEnter, key::kEsc},
       SignaturePage,
       5,
       1},
      {"Border item 4 toggled, Main Menu, to Border",
       BorderPage,
       {key::kEnd, key::kEnter},
       BorderPage,
       8,
       7},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    SetupState state;
    EXPECT_TRUE(RunPage(display, state, test.first, test.keys)) << test.what;
    // A new display with the old state: the highlight can only come from page_item, not from cells
    // the first page left behind.
    HeadlessDisplay next;
    ASSERT_FALSE(RunPage(next, state, test.next, {})) << test.what;
    EXPECT_EQ(Highlighted(next, test.next_top, test.highlighted), "07") << test.what;
  }
}

// The ten colours of a record, each a value of its own.
config::ConfigRecord Colored() {
  config::ConfigRecord record;
  uint8_t* colors[] = {&record.FrameColor,     &record.SigColor,      &record.PhraseColor,
                       &record.SelectColor,    &record.PromptColor,   &record.HelpColor,
                       &record.ViewFrameColor, &record.ViewTextColor, &record.MessageColor,
                       &record.StatusColor};
  const uint8_t values[] = {0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x61, 0x72, 0x83, 0x94, 0xA5};
  for (int k = 0; k < 10; ++k) *colors[k] = values[k];
  return record;
}

constexpr int kColorsTop = 10;

TEST(SetupPages, ColorsPageLayoutAndSampleCells) {
  HeadlessDisplay display;
  SetupState state;
  state.record = Colored();
  ASSERT_FALSE(RunPage(display, state, ColorsPage, {key::kDown}));
  EXPECT_EQ(CellsText(display, 0, 13, 10, 15), "┌─────────────┐");
  const char* names[] = {"Frame",      "Sig-Block", "Tag-Phrases", "Highlight", "Prompts",  "Help",
                         "View Frame", "View Text", "Messages",    "Status",    "Main Menu"};
  const char* colors[] = {"1B", "2C", "3D", "4E", "5F", "61", "72", "83", "94", "A5"};
  for (int k = 1; k <= 11; ++k) {
    const std::string row = display.RowAttributes(0, kColorsTop + k);
    // The single Down in the script moves the highlight to item 2, so only that row is expected in
    // the highlight colour.
    const std::string item_attribute = k == 2 ? "07" : "70";
    if (k <= 10) {
      EXPECT_EQ(CellsText(display, 0, 14, kColorsTop + k, 13),
                names[k - 1] + std::string(12 - std::string(names[k - 1]).size(), ' ') + "■")
          << k;
      // An item fills 13 columns: 12 for the padded name in the menu's colours, and column 26 for
      // the sample. Row 2 shows why they are checked apart: its name is highlighted with 07 while
      // its sample stays 2C.
      EXPECT_EQ(row.substr(14 * 2, 12 * 2), Repeat(item_attribute, 12)) << k;
      EXPECT_EQ(row.substr(26 * 2, 2), colors[k - 1]) << "the sample keeps its colour, item " << k;
    } else {
      EXPECT_EQ(Item(display, kColorsTop, k), "Main Menu");
      // "Main Menu" has no colour of its own, so the menu's attribute runs through all 13 columns.
      EXPECT_EQ(row.substr(14 * 2, 13 * 2), Repeat("70", 13));
    }
  }
  EXPECT_EQ(CellsText(display, 0, 13, 22, 15), "└─────────────┘");
  // The shadow: column 28 from row 11, row 23 from column 14, inside the background box.
  EXPECT_EQ(display.RowAttributes(0, 11).substr(28 * 2, 2), "08");
  EXPECT_EQ(display.RowAttributes(0, 23).substr(14 * 2, 15 * 2), Repeat("08", 15));

  // "Main Menu" and Esc give the window (13, 10) to (28, 23) back.
  for (uint16_t leave : {key::kEnter, key::kEsc}) {
    HeadlessDisplay left;
    const screen::ScreenImage before = left.Page(0);
    EXPECT_TRUE(RunPage(left, state, ColorsPage, {key::kEnd, leave}));
    EXPECT_EQ(left.Page(0), before);
    // The item number is stored only for Enter. Esc gives 0 even though End had moved the
    // highlight to item 11.
    EXPECT_EQ(state.page_item, leave == key::kEnter ? 11 : 0);
  }
}

// Left and Right change the low hex digit, the foreground, and Up and Down the high one, the
// background. From 0x1B, Left gives 0x1A; from 0xA5, Up and Right give 0xB6; from 0x4E, Down gives
// 0x3E. Nothing reaches the record until Enter, so Esc keeps 0x1B. Home and "x" do nothing in the
// palette, and 0x61 stays.
TEST(SetupPages, ThePaletteChangesOneColourAndThePageShowsIt) {
  struct Case {
    const char* what;
    std::initializer_list<uint16_t> keys;  // on the page and in the palette
    uint8_t config::ConfigRecord::*field;
    uint8_t after;
  } cases[] = {
      {"Frame, Left, Enter",
       {key::kEnter, key::kLeft, key::kEnter},
       &config::ConfigRecord::FrameColor,
       0x1A},
      {"Frame, Left, Esc",
       {key::kEnter, key::kLeft, key::kEsc},
       &config::ConfigRecord::FrameColor,
       0x1B},
      {"Status, Up, Right, Enter",
       {key::kEnd, key::kUp, key::kEnter, key::kUp, key::kRight, key::kEnter},
       &config::ConfigRecord::StatusColor,
       0xB6},
      {"Highlight, Down, Enter",
       {key::kDown, key::kDown, key::kDown, key::kEnter, key::kDown, key::kEnter},
       &config::ConfigRecord::SelectColor,
       0x3E},
      {"Help, other keys, Enter",
       {key::kHome, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter,
        key::kHome, screen::CharKey('x'), key::kEnter},
       &config::ConfigRecord::HelpColor,
       0x61},
  };
  for (const Case& test : cases) {
    HeadlessDisplay display;
    SetupState state;
    state.record = Colored();
    config::ConfigRecord expected = state.record;
    expected.*test.field = test.after;
    ASSERT_FALSE(RunPage(display, state, ColorsPage, test.keys)) << test.what;
    // Comparing the whole encoded records, not just the one field, shows that the other nine
    // colours and the rest of the record are untouched.
    EXPECT_EQ(config::EncodeRecord(state.record), config::EncodeRecord(expected)) << test.what;

    // Back on the same item, the palette gone: the screen is the page's own
    // as it opens on that item with the record as it is now.
    HeadlessDisplay shown;
    SetupState same;
    same.record = state.record;
    // Choosing a colour stored its item number. Without this copy the new page would open on item
    // 1, while for "Status" the first display has item 10 highlighted, and the images would
    // differ.
    same.page_item = state.page_item;
    ASSERT_FALSE(RunPage(shown, same, ColorsPage, {})) << test.what;
    EXPECT_EQ(display.Page(0), shown.Page(0)) << test.what;
  }
}

// "Quit (No Save)", item 2, sets the end flag to 0xFF; "Main Menu" and Esc leave it at 0, so the
// utility goes on. In the three cases the screen is given back.
TEST(SetupPages, EndPageQuitAndMainMenu) {
  struct Case {
    std::initializer_list<uint16_t> keys;
    uint8_t end_flag;
  } cases[] = {
      {{key::kDown, key::kEnter}, 0xFF},
      {{key::kEnd, key::kEnter}, 0},
      {{key::kEsc}, 0},
  };
  for (const Case& test : cases) {
    test_support::TempDir dir;
    HeadlessDisplay display;
    screen::ScreenImage before = display.Page(0);
    SetupState state;
    // The directory is new and holds no such file, so the check below that it does not exist
    // proves that nothing was saved on the way out.
    state.config_file_name = dir.Path("HOME.PKO");
    EXPECT_TRUE(RunPage(display, state, EndPage, test.keys));
    EXPECT_EQ(state.end_flag, test.end_flag);
    EXPECT_TRUE(state.failure.ok());
    EXPECT_FALSE(std::filesystem::exists(state.config_file_name));
    EXPECT_EQ(display.Page(0), before);
  }
}

TEST(SetupPages, EndPageLayout) {
  HeadlessDisplay display;
  SetupState state;
  ASSERT_FALSE(RunPage(display, state, EndPage, {}));
  // The frame is one column wider than on the other pages, because "Quit (No Save)" has 14
  // characters. The item texts below are therefore read with a width of 14.
  EXPECT_EQ(CellsText(display, 0, 13, 12, 16), "┌──────────────┐");
  EXPECT_EQ(Item(display, 12, 1, 14), "Save Changes");
  EXPECT_EQ(Item(display, 12, 2, 14), "Quit (No Save)");
  EXPECT_EQ(Item(display, 12, 3, 14), "Main Menu");
  EXPECT_EQ(CellsText(display, 0, 13, 16, 16), "└──────────────┘");
}

}  // namespace
}  // namespace pelko::setup
