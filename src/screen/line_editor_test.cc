#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "support/screen_assert.h"

namespace pelko::screen {
namespace {

using pelko::test_support::ExpectAttributes;
using pelko::test_support::ExpectCells;
using pelko::test_support::ExpectRowText;

// Calls a test's observer each time the editor waits for a key, with the
// screen as the user sees it then.
class WatchedDisplay : public HeadlessDisplay {
 public:
  void Show(const VideoModel& model) override {
    KeyScript::Show(model);
    if (on_wait) on_wait(*this);
  }
  std::function<void(WatchedDisplay&)> on_wait;
};

// Where the cursor stands, and how its cell looks, at one key wait.
struct Seen {
  int column, row;
  Cell cell;
  uint16_t shape;
};

std::string PathName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "DirectVideo" : "PerCell";
}

// The main program's prompt fields: box at columns 1-78 from row 8, so the
// field is columns 2-76 (W = 75) from row 9.
constexpr uint8_t kL = 2, kT = 9, kR = 77;
constexpr uint8_t kAttr = 0x1F;

class LineEditorTest : public ::testing::TestWithParam<bool> {
 protected:
  LineEditorTest() {
    screen.DirectVideo = GetParam();
    display.on_wait = [this](WatchedDisplay& d) {
      uint8_t column = 0, row = 0;
      d.ReadCursor(0, column, row);
      seen.push_back({column, row, d.CellAt(0, column, row), d.ReadCursorShape()});
    };
  }

  // Edits text in a field of rows kT to bottom with the keys given; returns the result.
  std::string Edit(std::string text, std::initializer_list<uint16_t> keys, uint8_t bottom = kT) {
    display.PushKeys(keys);
    ShortString<255> s(text);
    EditLine(screen, s, 0, screen::Rect{kL, kT, kR, bottom}, kAttr);
    EXPECT_EQ(display.KeysLeft(), 0u) << "the editor ended before its last key";
    return s.str();
  }
  const Seen& Last() const { return seen.back(); }

  WatchedDisplay display;
  Screen screen{display};
  std::vector<Seen> seen;
};

INSTANTIATE_TEST_SUITE_P(BothPaths, LineEditorTest, ::testing::Bool(), PathName);

uint16_t Char(char c) {
  return CharKey(static_cast<uint8_t>(c));
}

TEST_P(LineEditorTest, EmptyTextAndEnter) {
  EXPECT_EQ(Edit("", {key::kEnter}), "");
  EXPECT_EQ(display.ReadCursorShape(), HiddenCursor);
}

TEST_P(LineEditorTest, EscGivesTheTextBack) {
  EXPECT_EQ(Edit("abc", {Char('x'), key::kEsc}), "abc");
}

TEST_P(LineEditorTest, TypingOverwritesThenEndAppends) {
  EXPECT_EQ(Edit("abc", {Char('x'), key::kEnter}), "xbc");
  EXPECT_EQ(Last().column, kL + 1) << "the cursor stands on b";
  seen.clear();
  EXPECT_EQ(Edit("xbc", {key::kEnd, Char('d'), key::kEnter}), "xbcd");
  ExpectRowText(display, 0, kT, "  xbcd ");
}

TEST_P(LineEditorTest, TextIsDrawnAndTheCursorStartsOnTheFirstCharacter) {
  Edit("abc", {key::kEnter});
  ExpectCells(display, 0, kL, kT, "abc");
  ExpectAttributes(display, 0, kL, kL + 2, kT, kAttr);
  EXPECT_EQ(Last().column, kL);
  EXPECT_EQ(Last().row, kT);
  EXPECT_EQ(Last().shape, NormalCursor);
}

TEST_P(LineEditorTest, BackspaceOnlyAtTheEnd) {
  EXPECT_EQ(Edit("abc", {key::kRight, key::kBackspace, key::kEnter}), "abc");
  EXPECT_EQ(Last().column, kL + 1);
  EXPECT_EQ(Edit("abc", {key::kEnd, key::kBackspace, key::kEnter}), "ab");
  ExpectCells(display, 0, kL, kT, "ab ");
  ExpectAttributes(display, 0, kL + 2, kL + 2, kT, kAttr);
  EXPECT_EQ(Last().column, kL + 2);
}

TEST_P(LineEditorTest, MovementStopsAtBothEnds) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> keys;
    int column;
  };
  for (const Case& c :
       {Case{"Left at 0", {key::kLeft, key::kEnter}, kL},
        Case{"Right at len", {key::kEnd, key::kRight, key::kEnter}, kL + 3},
        Case{"Right Right Home", {key::kRight, key::kRight, key::kHome, key::kEnter}, kL},
        Case{"F1 Up Del", {key::F(1), key::kUp, key::kDel, key::kEnter}, kL}}) {
    seen.clear();
    EXPECT_EQ(Edit("abc", c.keys), "abc") << c.name;
    EXPECT_EQ(Last().column, c.column) << c.name;
  }
}

TEST_P(LineEditorTest, ControlKeysTypeNothingButTheirGlyphsTypeTheirBytes) {
  // The terminal sends a typed CP437 character of the control range (☺, ◘,
  // ←, ♪) as its code without a scan code; a control key has its scan code.
  const uint16_t ctrl_g = KeyCode(ScanCodeOfChar('g'), 7);
  const uint16_t ctrl_z = KeyCode(ScanCodeOfChar('z'), 26);
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> keys;
    std::string want;
  };
  for (const Case& c : {
           Case{"Tab Ctrl-G Ctrl-Z", {key::kTab, ctrl_g, ctrl_z, key::kEnter}, "abc"},
           Case{"smiley, bullet and inverse bullet",
                {KeyCode(0, 1), KeyCode(0, 7), KeyCode(0, 8), key::kEnter},
                "\x01\x07\x08"},
           Case{"arrow left and an 8-bit character",
                {KeyCode(0, 27), KeyCode(0, 130), key::kEnter},
                "\x1B\x82"
                "c"},
           // The glyphs of the bytes that end a line or a file are refused;
           // the note does not end the editor either.
           Case{"line and file ends",
                {KeyCode(0, 10), KeyCode(0, 13), KeyCode(0, 26), Char('x'), key::kEnter},
                "xbc"},
       }) {
    EXPECT_EQ(Edit("abc", c.keys), c.want) << c.name;
  }
}

TEST_P(LineEditorTest, BytesBelow32InTheTextStay) {
  const std::string text("I \x03 DOS\x0e\t", 9);
  EXPECT_EQ(Edit(text, {key::kEnd, Char('!'), key::kEnter}), text + "!");
  EXPECT_EQ(Edit(text, {Char('U'), key::kEnter}), "U" + text.substr(1));
}

TEST_P(LineEditorTest, OneRowFieldStopsWhenFull) {
  display.PushText(std::string(75, 'a'));
  display.PushText("zz");
  EXPECT_EQ(Edit("", {key::kEnter}).size(), 75u);
  // The 75th character moved the cursor past the field, to column 2 of row 10.
  EXPECT_EQ(seen[75].column, 2);
  EXPECT_EQ(seen[75].row, 10);
  EXPECT_EQ(Last().row, 10);
  ExpectCells(display, 0, 77, 9, " ");  // column R is never written
  ExpectRowText(display, 0, 10, std::string(80, ' '));

  seen.clear();
  display.PushText(std::string(75, 'a'));
  EXPECT_EQ(Edit("", {key::kLeft, key::kEnter}), std::string(75, 'a'));
  EXPECT_EQ(Last().column, 76);
  EXPECT_EQ(Last().row, 9);
}

// Enter says whether typed glyphs were dropped at the field's end since the
// cursor last moved or Backspace last took one off: a file name cut so is no
// name to use.
TEST_P(LineEditorTest, TheEndSaysWhetherTypedGlyphsWereDropped) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<uint16_t> after;
    LineEnd end;
  };
  const Case cases[] = {
      {"a text that fits", "abc", {key::kEnter}, LineEnd::kEnter},
      {"exactly full", std::string(75, 'a'), {key::kEnter}, LineEnd::kEnter},
      {"one past the field", std::string(76, 'a'), {key::kEnter}, LineEnd::kEnterCut},
      {"a paste past it", std::string(106, 'a'), {key::kEnter}, LineEnd::kEnterCut},
      {"Backspace after it", std::string(80, 'a'), {key::kBackspace, key::kEnter}, LineEnd::kEnter},
      {"a move after it", std::string(80, 'a'), {key::kLeft, key::kEnter}, LineEnd::kEnter},
      {"Esc", std::string(80, 'a'), {key::kEsc}, LineEnd::kEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    display.PushText(c.typed);
    for (uint16_t k : c.after) display.PushKey(k);
    ShortString<255> text;
    EXPECT_EQ(EditLine(screen, text, 0, screen::Rect{kL, kT, kR, kT}, kAttr), c.end);
    EXPECT_EQ(display.KeysLeft(), 0u);
  }
}

TEST_P(LineEditorTest, ThreeRowFieldWrapsAndBackspacesAcrossRows) {
  display.PushText(std::string(75, 'a') + "b");
  EXPECT_EQ(Edit("", {key::kEnter}, 11), std::string(75, 'a') + "b");
  ExpectCells(display, 0, 2, 10, "b");

  seen.clear();
  EXPECT_EQ(Edit(std::string(75, 'a'), {key::kEnd, key::kBackspace, key::kEnter}, 11),
            std::string(74, 'a'));
  EXPECT_EQ(seen[1].column, 2);  // after End: pos = len = 75
  EXPECT_EQ(seen[1].row, 10);
  EXPECT_EQ(Last().column, 76);
  EXPECT_EQ(Last().row, 9);
  ExpectCells(display, 0, 75, 9, "a ");
}

TEST_P(LineEditorTest, FullTextTakesNoMoreTypingButBackspace) {
  const std::string full(255, 'q');
  EXPECT_EQ(Edit(full, {key::kEnd, Char('x'), key::kEnter}, 12), full);
  EXPECT_EQ(Edit(full, {key::kEnd, key::kBackspace, key::kEnter}, 12), std::string(254, 'q'));
}

TEST_P(LineEditorTest, BackspaceWorksBehindAFullField) {
  display.PushText(std::string(75, 'a'));
  EXPECT_EQ(Edit("", {key::kBackspace, key::kEnter}), std::string(74, 'a'));
  EXPECT_EQ(Last().column, 76);
}

TEST_P(LineEditorTest, TextLongerThanTheFieldIsDrawnInFullAndKept) {
  const std::string text = std::string(75, 'a') + std::string(25, 'b');
  EXPECT_EQ(Edit(text, {key::kEnter}), text);
  ExpectRowText(display, 0, 10, "  " + std::string(25, 'b') + " ");
  EXPECT_EQ(Edit(text, {Char('x'), key::kEnter}), "x" + text.substr(1));
}

TEST_P(LineEditorTest, LongTextInANarrowFieldStaysOnThePage) {
  // One column wide from row 20: most of the text would fall below row 24.
  HeadlessDisplay before;
  ShortString<255> text(std::string(255, 'n'));
  display.PushKeys({key::kEnd, Char('x'), key::kEnter});
  EditLine(screen, text, 0, screen::Rect{10, 20, 11, 24}, kAttr);
  EXPECT_EQ(text.str(), std::string(255, 'n'));
  for (int row = 0; row < 20; ++row) EXPECT_EQ(display.RowText(0, row), before.RowText(0, row));
  for (int row = 20; row < 25; ++row) ExpectCells(display, 0, 9, row, " n ");
}

TEST_P(LineEditorTest, MarkCursorInvertsTheCursorCellAtEveryWait) {
  screen.MarkCursor = true;
  EXPECT_EQ(Edit("abc", {key::F(5), key::kRight, Char('x'), key::kEnd, key::kEnter}), "axc");
  ASSERT_EQ(seen.size(), 5u);
  const std::vector<Seen> want = {
      {kL, kT, {'a', 0x60}, NormalCursor},      // first wait
      {kL, kT, {'a', 0x60}, NormalCursor},      // after a key without effect
      {kL + 1, kT, {'b', 0x60}, NormalCursor},  // after Right
      {kL + 2, kT, {'c', 0x60}, NormalCursor},  // after typing x over b
      {kL + 3, kT, {' ', 0x78}, NormalCursor},  // after End: the blank behind the text
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].column, want[i].column) << "wait " << i;
    EXPECT_EQ(seen[i].cell, want[i].cell) << "wait " << i;
  }
  // Only the cell the editor ended on still shows the mark.
  ExpectAttributes(display, 0, kL, kL + 2, kT, kAttr);
  ExpectAttributes(display, 0, kL + 3, kL + 3, kT, 0x78);
}

TEST_P(LineEditorTest, WithoutMarkCursorTheColoursStay) {
  Edit("abc", {key::kRight, key::kEnter});
  for (const Seen& s : seen) EXPECT_EQ(s.cell.attribute, kAttr);
}

TEST_P(LineEditorTest, ToggleCursorMarkTwiceRestoresTheCell) {
  screen.MarkCursor = true;
  screen.PutCell(0, 0x9F, 5, 5, 'k');
  screen.SetCursor(0, 5, 5);
  ToggleCursorMark(screen, 0);
  EXPECT_EQ(display.CellAt(0, 5, 5), (Cell{'k', 0xE0}));  // bit 7 stays
  ToggleCursorMark(screen, 0);
  EXPECT_EQ(display.CellAt(0, 5, 5), (Cell{'k', 0x9F}));
  screen.MarkCursor = false;
  ToggleCursorMark(screen, 0);
  EXPECT_EQ(display.CellAt(0, 5, 5), (Cell{'k', 0x9F}));
}

TEST_P(LineEditorTest, PromptBoxDrawsItsWindowAndRestoresTheScreen) {
  for (int row = 0; row < kRows; ++row) {
    screen.PutString(0, static_cast<uint8_t>(0x40 | row), 0, static_cast<uint8_t>(row),
                     std::string(80, static_cast<char>('A' + row)));
  }
  const HeadlessDisplay before = display;
  bool checked = false;
  display.on_wait = [&](WatchedDisplay& d) {
    if (checked) return;
    checked = true;
    ExpectRowText(d, 0, 8, "I┌ Tag: ───");
    ExpectCells(d, 0, 78, 8, "┐I");
    ExpectRowText(d, 0, 9, "J│old");
    ExpectCells(d, 0, 77, 9, " │J");
    ExpectRowText(d, 0, 10, "K└──");
    ExpectAttributes(d, 0, 1, 78, 10, 0x4E);
    ExpectRowText(d, 0, 11, "LL");  // the shadow keeps the characters
    ExpectAttributes(d, 0, 2, 79, 11, kShadowAttribute);
    ExpectAttributes(d, 0, 79, 79, 9, kShadowAttribute);
    ExpectAttributes(d, 0, 79, 79, 8, 0x48);  // the row above the shadow keeps its colour
  };
  ShortString<255> text("old");
  display.PushKeys({key::kEnd, Char('!'), key::kEnter});
  PromptState state;
  PromptBox(screen, state,
            PromptWindow{.box = Rect{1, 8, 78, 10}, .attribute = 0x4E, .prompt = "Tag:"}, text);
  EXPECT_TRUE(checked);
  EXPECT_EQ(text.str(), "old!");
  EXPECT_EQ(display.Page(0), before.Page(0));
  EXPECT_EQ(display.ReadCursorShape(), HiddenCursor);
}

TEST_P(LineEditorTest, PromptBoxEscKeepsTheText) {
  ShortString<255> text("keep");
  display.PushKeys({Char('x'), Char('y'), key::kEsc});
  PromptState state;
  PromptBox(screen, state,
            PromptWindow{.box = Rect{1, 8, 78, 12}, .attribute = 0x1F, .prompt = "Edit"}, text);
  EXPECT_EQ(text.str(), "keep");
}

// Glyph fields: a UTF-8 field of 40 bytes over a field 6 columns wide and two
// rows high (columns 2-7 of rows 9-10), keys typed as a terminal delivers them.
class GlyphFieldTest : public ::testing::TestWithParam<bool> {
 protected:
  GlyphFieldTest() { screen.DirectVideo = GetParam(); }

  std::string Edit(std::string_view text, const std::function<void()>& keys,
                   const FieldRule& rule = FieldRule::Utf8(40)) {
    keys();
    std::vector<Glyph> glyphs = SplitGlyphs(text);
    EditLine(screen, glyphs, rule, 0, Rect{2, 9, 8, 10}, kAttr);
    EXPECT_EQ(display.KeysLeft(), 0u) << "the editor ended before its last key";
    return ToUtf8(glyphs);
  }
  // A row's text without its trailing blanks.
  std::string Row(int row) const {
    std::string text = display.RowText(0, row);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  std::pair<int, int> Cursor() {
    uint8_t column = 0, row = 0;
    display.ReadCursor(0, column, row);
    return {column, row};
  }

  HeadlessDisplay display;
  Screen screen{display};
};

INSTANTIATE_TEST_SUITE_P(BothPaths, GlyphFieldTest, ::testing::Bool(), PathName);

TEST_P(GlyphFieldTest, TypingAndBackspaceTakeWholeWideGlyphs) {
  struct Case {
    std::string text;
    std::string typed;  // after End
    int backspaces;
    std::string want;
    std::string row9, row10;
  } cases[] = {
      {"ab", "日本", 0, "ab日本", "  ab日本", ""},
      {"ab", "日本", 1, "ab日", "  ab日", ""},
      // The second wide glyph does not straddle the row's end: it goes on.
      {"abc", "日🙂", 0, "abc日🙂", "  abc日", "  🙂"},
      {"abc", "日🙂", 1, "abc日", "  abc日", ""},
      {"Łódź", "語", 2, "Łód", "  Łód", ""},
  };
  for (const Case& c : cases) {
    display = HeadlessDisplay();
    std::string got = Edit(c.text, [&] {
      display.PushKey(key::kEnd);
      display.PushTyped(c.typed);
      for (int i = 0; i < c.backspaces; ++i) display.PushKey(key::kBackspace);
      display.PushKey(key::kEnter);
    });
    EXPECT_EQ(got, c.want) << c.text << " + " << c.typed;
    EXPECT_EQ(Row(9), c.row9) << c.text << " + " << c.typed;
    EXPECT_EQ(Row(10), c.row10) << c.text << " + " << c.typed;
  }
}

TEST_P(GlyphFieldTest, MovesStepOverWholeGlyphsAndTheCursorStandsOnTheFirstColumn) {
  std::vector<std::pair<int, int>> cursors;
  display.PushKeys({key::kEnd, key::kLeft, key::kLeft, key::kRight, key::kEnter});
  std::vector<Glyph> glyphs = SplitGlyphs("a日本b");
  EditLine(screen, glyphs, FieldRule::Utf8(40), 0, Rect{2, 9, 8, 10}, kAttr);
  // Left twice from the end: on b (column 7), on 本 (column 5); Right: b.
  EXPECT_EQ(Cursor(), std::make_pair(7, 9));
  EXPECT_EQ(Row(9), "  a日本b");
}

TEST_P(GlyphFieldTest, OverwritingNarrowWithWideMovesTheRestOn) {
  std::string got = Edit("abcdef", [&] {
    display.PushKey(key::kRight);
    display.PushTyped("日");
    display.PushKey(key::kEnter);
  });
  EXPECT_EQ(got, "a日cdef");
  EXPECT_EQ(Row(9), "  a日cde");
  EXPECT_EQ(Row(10), "  f");
  // And back: the wide glyph replaced by a narrow one pulls the rest back.
  got = Edit("a日cdef", [&] {
    display.PushKey(key::kRight);
    display.PushTyped("x");
    display.PushKey(key::kEnter);
  });
  EXPECT_EQ(got, "axcdef");
  EXPECT_EQ(Row(9), "  axcdef");
  EXPECT_EQ(Row(10), "");
}

TEST_P(GlyphFieldTest, ACombiningMarkJoinsTheGlyphTypedBeforeIt) {
  EXPECT_EQ(Edit("",
                 [&] {
                   display.PushTyped("e\u0301x");
                   display.PushKey(key::kEnter);
                 }),
            "\u00E9x");
  EXPECT_EQ(Row(9), "  \u00E9x");
  // In a CP437 field the joined glyph is taken when CP437 holds it.
  EXPECT_EQ(Edit(
                "",
                [&] {
                  display.PushTyped("e\u0301x\u0301");
                  display.PushKey(key::kEnter);
                },
                FieldRule::Cp437()),
            "\u00E9x");
}

TEST_P(GlyphFieldTest, TheFieldRuleDecidesGlyphsAndBytes) {
  // Four bytes: Ł (2) and d (1) fit, 日 (3) no longer does, and ends what is
  // taken: the x after it is not taken in its place. CP437 lacks 日.
  EXPECT_EQ(Edit(
                "",
                [&] {
                  display.PushTyped("Łd日x");
                  display.PushKey(key::kEnter);
                },
                FieldRule::Utf8(4)),
            "Łd");
  EXPECT_EQ(Edit(
                "",
                [&] {
                  display.PushTyped("a日é");
                  display.PushKey(key::kEnter);
                },
                FieldRule::Cp437()),
            "aé");
}

TEST_P(GlyphFieldTest, AGlyphThatDoesNotFitEndsWhatIsTaken) {
  struct Case {
    const char* name;
    std::size_t capacity_bytes;
    std::string text;
    std::function<void(HeadlessDisplay&)> keys;
    std::string want;
  };
  const std::string eight(8, 'a');
  const Case cases[] = {
      // Ten bytes: é (2) fits, 😀 (4) does not, and neither 漢 (3), a
      // combining mark (which would join the é) nor x is taken after it.
      {"paste into the last bytes", 10, eight,
       [](HeadlessDisplay& d) { d.PushTyped("é😀漢\u0301x"); }, eight + "é"},
      // A move or Backspace ends the stop.
      {"Backspace, then smaller glyphs", 10, eight,
       [](HeadlessDisplay& d) {
         d.PushTyped("é😀");
         d.PushKey(key::kBackspace);
         d.PushTyped("bc");
       },
       eight + "bc"},
      {"Left and Right, then a smaller glyph", 10, eight,
       [](HeadlessDisplay& d) {
         d.PushTyped("😀");
         d.PushKeys({key::kLeft, key::kRight});
         d.PushTyped("b");
       },
       eight + "b"},
      // A wide glyph without room in the field's last cell ends it too: 11
      // of its 12 cells are taken.
      {"the field's last cell", 40, std::string(11, 'a'),
       [](HeadlessDisplay& d) { d.PushTyped("漢b"); }, std::string(11, 'a')},
  };
  for (const Case& c : cases) {
    display = HeadlessDisplay();
    EXPECT_EQ(Edit(
                  c.text,
                  [&] {
                    display.PushKey(key::kEnd);
                    c.keys(display);
                    display.PushKey(key::kEnter);
                  },
                  FieldRule::Utf8(c.capacity_bytes)),
              c.want)
        << c.name;
  }
}

TEST_P(GlyphFieldTest, TheGlyphsOfCp437sControlRangeAreTextInUnicode) {
  // In a UTF-8 field ☺ and ♪ are characters like any other; Tab is refused.
  EXPECT_EQ(Edit("\x03x",
                 [&] {
                   display.PushKeys({key::kEnd, KeyCode(0, 1), KeyCode(0, 13), key::kTab});
                   display.PushKey(key::kEnter);
                 }),
            "\x03x\u263A\u266A");
}

TEST_P(LineEditorTest, TypedCharactersCp437LacksLeaveAByteTextAsItWas) {
  display.PushTyped("日");
  EXPECT_EQ(Edit("abc", {key::kEnter}), "abc");
  ExpectRowText(display, 0, kT, "  abc ");
}

// Stored bytes to glyphs and back, as the prompts over stored fields use it.
TEST(FieldBytesTest, Table) {
  struct Case {
    FieldRule rule;
    std::string before;
    std::string edited_utf8;  // the glyphs after editing, as UTF-8 (CP437 for invalid bytes)
    std::string stored;
  };
  const Case cases[] = {
      // Unchanged: the bytes stay, invalid ones and a text not in NFC included.
      {FieldRule::Utf8(78), "caf\x82 e\u0301", "caf\u00e9 \u00e9", "caf\x82 e\u0301"},
      // Changed: all UTF-8, the old byte as its CP437 character.
      {FieldRule::Utf8(78), "caf\x82", "caf\u00e9!", "caf\u00e9!"},
      // Whole glyphs within the bytes.
      {FieldRule::Utf8(5), "", "ab日c", "ab日"},
      {FieldRule::Utf8(4), "", "ab日", "ab"},
      // CP437: a byte left as it came stays (0x00 is shown as the blank).
      {FieldRule::Cp437(), std::string("a\0b", 3), "a b", std::string("a\0b", 3)},
      {FieldRule::Cp437(), "ab", "a\u00e9", "a\x82"},
  };
  for (const Case& c : cases) {
    const std::vector<Glyph> glyphs = SplitGlyphs(c.edited_utf8);
    EXPECT_EQ(FieldBytes(c.rule, glyphs, c.before), c.stored) << c.edited_utf8;
  }
  EXPECT_EQ(ToUtf8(FieldGlyphs(FieldEncoding::kUtf8, "caf\x82")), "caf\u00e9");
  EXPECT_EQ(ToUtf8(FieldGlyphs(FieldEncoding::kCp437, "\x82")), "\u00e9");
}

}  // namespace
}  // namespace pelko::screen
