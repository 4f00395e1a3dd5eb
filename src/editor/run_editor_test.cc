// The editor loop on scripted keys: entry, the passes, the exit question,
// signing, AutoMode and the keys that do nothing.
#include "editor/run_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "editor/editor_test_fixture.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

TEST(RunEditorTest, EntryDrawsBlockListAndStatus) {
  // The list starts at the stored phrase, 18, and is pulled back to 20 - 7 = 13 so that it ends
  // with the last phrase; CurrentPhrase is taken before that and stays 18.
  EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 18});
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  EXPECT_TRUE(f.state.SignFlag);
  EXPECT_EQ(f.state.CurrentPhrase, 18);
  EXPECT_EQ(f.state.ListTop, 13);
  // The block: top border, the two sig lines with the phrase, bottom, tag-line.
  EXPECT_EQ(f.Char(1, 3), 'A');
  EXPECT_EQ(f.Cells(4, 1, 10), "[ John Doe");
  EXPECT_TRUE(Contains(f.Cells(4), "Phrase 18")) << f.Cells(4);
  EXPECT_EQ(f.Char(1, 6), 'C');
  EXPECT_TRUE(Contains(f.Cells(7), "Pelko 3.30")) << f.Cells(7);
  // Row 8 is the sixth block row, just below the five lines of the block.
  EXPECT_EQ(f.Cells(8, 1, 78), std::string(78, ' '));
  EXPECT_EQ(f.Attr(1, 8), test_support::kSig) << "all ten block rows are written";
  EXPECT_EQ(f.Cells(14, 1, 9), "Phrase 13");
  EXPECT_EQ(f.Cells(24, 20, 8), "Extended");
  EXPECT_EQ(f.Cells(24, 50, 6), "Left  ");
  EXPECT_EQ(f.Cells(24, 59, 17), std::string(17, ' '));
  EXPECT_EQ(f.Cells(23, 2, 7), "F1-Help");
  EXPECT_EQ(f.Cells(1, 5, 10), "Pelko 3.30");
}

// Text that is not CP437: a phrase of a Unicode-mode list is placed as its
// glyphs, wide ones taking two columns.
TEST(RunEditorTest, AUnicodePhraseIsPlacedAsItsGlyphs) {
  EditorFixture f(EditorSetup{.phrases = 0, .stored_phrase = 2});
  f.record.UnicodeOn = config::kFlagOn;
  // Fills the list the fixture left empty; the stored number 2 selects the middle line.
  phrases::ParsePhraseList(f.phrases, "Phrase 1\n日本語 🙂 x\nPhrase 3\n",
                           config::TextMode::kUnicode);
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  const std::string line = ToUtf8(f.block.Line(2).view());
  EXPECT_TRUE(Contains(line, "日本語 🙂 x")) << line;
  EXPECT_FALSE(Contains(line, "Phrase 2")) << line;
  // The width is counted in columns, so the wide glyphs must not push the right border out of
  // place.
  EXPECT_EQ(DisplayWidth(f.block.Line(2).view()), 60);
}

// A line of 48 ideographs without a blank is broken over the rows: every
// one of them is on the screen, and the frame stays whole.
TEST(RunEditorTest, AWordWiderThanARowIsBrokenOnTheScreen) {
  // The 48 ideographs need 96 columns, more than the whole block is wide, and there is no blank to
  // break at.
  EditorFixture f(EditorSetup{.phrases = 0, .stored_phrase = 1, .border_height = 4});
  f.record.UnicodeOn = config::kFlagOn;
  std::string ideographs;
  for (int i = 0; i < 24; ++i) ideographs += "漢字";
  phrases::ParsePhraseList(f.phrases, ideographs + "\n", config::TextMode::kUnicode);
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  ASSERT_EQ(f.block.LineCount, 7);  // four inner lines, the tag-line last
  const int bottom = 6;
  std::string shown;
  for (int line = 1; line <= f.block.LineCount; ++line) {
    const int row = line + 2;  // block line i stands on row i + 2 from column 1
    for (int column = 1; column <= 60; ++column) {
      const Glyph& g = f.display.CellAt(0, column, row).glyph;
      // Only the phrase has two-column glyphs, so picking these leaves out the sig text and the
      // frame, and the result can be compared with the phrase directly.
      if (g.Width() == 2) g.AppendTo(shown);
    }
    if (line > 1 && line < bottom) {
      EXPECT_EQ(f.Char(60, row), ']') << "row " << row;
    }
  }
  EXPECT_EQ(shown, ideographs);
}

TEST(RunEditorTest, StoredZeroPlacesTheFirstPhrase) {
  // Zero is no phrase number, as phrases count from 1; entry has to move it to the first one.
  EditorFixture f(EditorSetup{.phrases = 5, .stored_phrase = 0});
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  EXPECT_EQ(f.state.CurrentPhrase, 1);
  EXPECT_TRUE(Contains(f.block.Line(2).ToCp437String(), "Phrase 1"))
      << f.block.Line(2).ToCp437String();
}

TEST(RunEditorTest, ExitQuestionNoKeepsComposing) {
  // Any key other than y or Y counts as no, Enter and a second Esc included. The shots are the
  // editor before Esc, the question, and the editor again before F10.
  for (uint16_t answer : {screen::CharKey('n'), screen::CharKey('N'), key::kEnter, key::kEsc}) {
    EditorFixture f;
    f.display.PushKeys({key::kEsc, answer, key::F(10)});
    RunEditor(f.state);
    EXPECT_TRUE(f.state.SignFlag) << answer;
    ASSERT_EQ(f.display.shots.size(), 3u);
    EXPECT_EQ(f.ShotCells(1, 9, 14, 53), std::string(kExitQuestion)) << answer;
    EXPECT_EQ(f.display.ShotCharacter(1, 12, 8), 0xDA);
    EXPECT_EQ(f.display.ShotCharacter(1, 68, 10), 0xD9);
    EXPECT_EQ(f.display.ShotAttribute(1, 69, 9), screen::kShadowAttribute);
    EXPECT_EQ(f.display.shots[2], f.display.shots[0]) << "the question leaves no trace";
  }
}

TEST(RunEditorTest, ExitQuestionYesLeavesUnsigned) {
  for (uint16_t leave : {key::kEsc, key::ShiftF(10)}) {
    for (uint16_t yes : {screen::CharKey('y'), screen::CharKey('Y')}) {
      EditorFixture f;
      f.display.PushKeys({leave, yes});
      RunEditor(f.state);
      EXPECT_FALSE(f.state.SignFlag) << leave << " " << yes;
      // Both keys were taken and no third was needed, so the answer ended the loop at once.
      EXPECT_EQ(f.display.KeysLeft(), 0u);
    }
  }
}

TEST(RunEditorTest, ExtendedKeyAnswerIsNotDispatched) {
  EditorFixture f;
  // Shift-F10 opens the question and F2 answers it with its zero, which means no. The loop then
  // reads F2's scan code as an ordinary character, which does nothing, and F10 signs.
  f.display.PushKeys({key::ShiftF(10), key::F(2), key::F(10)});
  RunEditor(f.state);
  EXPECT_TRUE(f.state.SignFlag);
  EXPECT_EQ(f.display.KeyWaits(), 3) << "F2's scan code was read as a plain code, no prompt";
}

// F10 keeps the current phrase, while the other two keys pick a random one for the next run before
// they leave. The random value counts from 0 and phrases from 1, so 7 gives phrase 8.
TEST(RunEditorTest, SigningKeys) {
  struct Case {
    uint16_t key;
    uint16_t current;
  };
  for (const Case& c : {Case{key::F(10), 3}, Case{key::CtrlF(10), 8}, Case{key::kAltR, 8}}) {
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 3});
    f.random_value = 7;
    f.display.PushKey(c.key);
    RunEditor(f.state);
    EXPECT_TRUE(f.state.SignFlag) << c.key;
    EXPECT_EQ(f.state.CurrentPhrase, c.current) << c.key;
    EXPECT_TRUE(Contains(f.block.Line(2).ToCp437String(), "Phrase 3 "))
        << c.key << ": the block signed is the one composed: " << f.block.Line(2).ToCp437String();
  }
}

TEST(RunEditorTest, AutoModeSignsAtOnce) {
  EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 3});
  f.state.AutoMode = true;
  // Becomes phrase 12, stored for the next run; the block signed now still carries phrase 3.
  f.random_value = 11;
  RunEditor(f.state);
  EXPECT_TRUE(f.state.SignFlag);
  EXPECT_EQ(f.display.KeyWaits(), 0);
  EXPECT_EQ(f.state.CurrentPhrase, 12);
  EXPECT_TRUE(Contains(f.block.Line(2).ToCp437String(), "Phrase 3 "))
      << f.block.Line(2).ToCp437String();
  EXPECT_TRUE(Contains(f.Cells(4), "Phrase 3 ")) << "the editor screen is drawn";
}

TEST(RunEditorTest, AutoModeWithATooLargePhraseWaitsForKeys) {
  EditorFixture f(EditorSetup{.phrases = 0});
  std::string big;
  // 200 characters, more than the bordered block can take.
  for (int i = 0; i < 40; ++i) big += "word ";
  phrases::AppendPhrase(f.phrases, big, f.state.mode());
  f.state.AutoMode = true;
  // Esc only closes the warning. Placing the phrase has switched AutoMode off by then, so the loop
  // waits for a key, draws no random number, and F10 signs.
  f.display.PushKeys({key::kEsc, key::F(10)});
  RunEditor(f.state);
  EXPECT_FALSE(f.state.AutoMode);
  EXPECT_TRUE(f.state.SignFlag);
  EXPECT_EQ(f.random_calls, 0);
  EXPECT_EQ(f.state.CurrentPhrase, 1);
  ASSERT_GE(f.display.shots.size(), 1u);
  EXPECT_EQ(f.ShotCells(0, 9, 7, 53), "WARNING! This Tag-Phrase is too large for the borders");
}

TEST(RunEditorTest, AutoModeOnAnEmptyListSignsWithoutAPhrase) {
  EditorFixture f(EditorSetup{.phrases = 0, .stored_phrase = 2});
  f.state.AutoMode = true;
  RunEditor(f.state);
  EXPECT_TRUE(f.state.SignFlag);
  // With no phrase to choose from no random number is drawn, and the stored number 2 is kept
  // although the list has no such entry.
  EXPECT_EQ(f.random_calls, 0);
  EXPECT_EQ(f.state.CurrentPhrase, 2);
  EXPECT_EQ(f.block.LineCount, 5);
}

// Without a border, an empty list (whatever number was stored) composes the
// block as a phrase of only blanks would: the divider stands on the sig's
// rows, and an empty sig still signs one line.
TEST(RunEditorTest, UnborderedWithoutAPhraseIsComposedAsABlankPhrase) {
  struct Case {
    const char* what;
    uint16_t stored_phrase;
    std::vector<std::string> sig_lines;
  };
  const Case cases[] = {
      {"stored number 1", 1, {"John Doe", "jd@example.org"}},
      {"stored number 9", 9, {"John Doe", "jd@example.org"}},
      {"stored number 1, empty sig", 1, {}},
      {"stored number 0, empty sig", 0, {}},
  };
  // Each case runs twice, once with an empty list and once with a single phrase of blanks, and the
  // two blocks must match line by line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EditorSetup setup{.phrases = 0,
                            .stored_phrase = c.stored_phrase,
                            .border_on = false,
                            .sig_lines = c.sig_lines};
    EditorFixture none(setup);
    none.state.AutoMode = true;
    RunEditor(none.state);

    EditorSetup blank_setup = setup;
    // The comparison list has one entry, so its number must be 1 whatever the case stores.
    blank_setup.stored_phrase = 1;
    EditorFixture blank(blank_setup);
    phrases::AppendPhrase(blank.phrases, "   ", blank.state.mode());
    blank.state.AutoMode = true;
    RunEditor(blank.state);

    EXPECT_TRUE(none.state.SignFlag);
    EXPECT_EQ(none.state.CurrentPhrase, c.stored_phrase);
    ASSERT_EQ(none.block.LineCount, blank.block.LineCount);
    // Two sig lines give two block lines; an empty sig gives max(1, 0) = 1.
    EXPECT_EQ(none.block.LineCount, std::max<int>(1, static_cast<int>(c.sig_lines.size())));
    for (int i = 1; i <= none.block.LineCount; ++i) {
      EXPECT_EQ(none.block.Line(i).ToCp437String(), blank.block.Line(i).ToCp437String())
          << "line " << i;
    }
    if (!c.sig_lines.empty()) {
      // The divider's position is taken from the block itself, so the test holds for any column
      // the composer chooses.
      const int divider = none.block.DividerColumn;
      EXPECT_EQ(none.block.Line(1)[static_cast<std::size_t>(divider)], Cp437ShownGlyph('|'));
      EXPECT_EQ(none.block.Line(2)[static_cast<std::size_t>(divider)], Cp437ShownGlyph('|'));
    }
  }
}

TEST(RunEditorTest, PlainKeysDoNothing) {
  EditorFixture f;
  // ♪ and ← as typed, the CP437 glyphs of 13 and 27 without a scan code,
  // neither take the phrase nor ask the exit question.
  f.display.PushKeys({screen::CharKey('a'), screen::CharKey('7'), key::kTab, key::kIns,
                      key::AltF(3), screen::KeyCode(0, 13), screen::KeyCode(0, 27), key::F(10)});
  RunEditor(f.state);
  // One shot for each queued key, taken before the key acts: shot 0 is the untouched screen and
  // shot 7 shows it after all seven idle keys.
  ASSERT_EQ(f.display.shots.size(), 8u);
  for (std::size_t i = 1; i < 8; ++i) EXPECT_EQ(f.display.shots[i], f.display.shots[0]) << i;
  EXPECT_TRUE(f.state.SignFlag);
}

TEST(RunEditorTest, HelpWindowAndTheKeyThatClosesIt) {
  EditorFixture f;
  // The first F1 is closed by a plain key, the second by F2. An extended key is the harder case,
  // because its scan code must go with it and not reach the editor as a command.
  f.display.PushKeys({key::F(1), screen::CharKey('x'), key::F(1), key::F(2), key::F(10)});
  RunEditor(f.state);
  ASSERT_EQ(f.display.shots.size(), 5u);
  EXPECT_EQ(f.ShotCells(1, 2, 13, 16), "Pelko 3.30 Help:");
  EXPECT_EQ(f.display.shots[2], f.display.shots[0]);
  EXPECT_EQ(f.display.shots[4], f.display.shots[0]) << "F2 closed the help and started nothing";
}

TEST(RunEditorTest, RecomposeNeverWritesPastRow12) {
  EditorFixture f;
  f.block.LineCount = 11;
  for (int i = 1; i <= 11; ++i) {
    f.block.Line(i) = sig::SigLine::FromCp437(std::string(60, static_cast<char>('a' + i)));
  }
  RecomposeBlock(f.state);
  EXPECT_EQ(f.Char(1, 12), 'a' + 10);
  EXPECT_EQ(f.Char(1, 13), 0xC4) << "the divider under the block stays";
}

}  // namespace
}  // namespace pelko::editor
