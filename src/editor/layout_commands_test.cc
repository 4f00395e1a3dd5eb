// The layout commands on scripted keys: markers, indicators, border height,
// border on and off, and the character set.
#include "editor/layout_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/attribute.h"
#include "editor/editor_test_fixture.h"
#include "editor/run_editor.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// Columns of row 2 (1 to 78) that hold the marker.
std::vector<int> MarkerColumns(const EditorFixture& f) {
  std::vector<int> columns;
  for (int c = 1; c <= 78; ++c) {
    uint8_t ch = f.Char(c, 2);
    if (ch == 0x1F) {
      columns.push_back(c);
      EXPECT_EQ(f.Attr(c, 2), test_support::kFrame);
    } else {
      // A cell without a marker has to be plain ruler line, so a marker that was wiped with the
      // wrong character fails here too.
      EXPECT_EQ(ch, 0xC4) << "column " << c;
    }
  }
  return columns;
}

// The sig of the fixture: divider at 15 unbordered, 18 bordered; width 60.
TEST(LayoutMarkersTest, MarginKeysMoveTheMarkers) {
  struct Case {
    std::vector<uint16_t> keys;
    std::vector<int> columns;
  };
  // The start columns are 18 + 2 = 20 for the left marker and 60 - 2 = 58 for the right one.
  // Ctrl-Left alone does nothing, as PhraseLeft is already 2, its lowest value.
  const std::vector<Case> cases = {
      {{}, {20, 58}},
      {{key::kLeft, key::kLeft, key::kLeft}, {20, 55}},
      {{key::kLeft, key::kRight}, {20, 58}},
      {{key::kRight}, {20, 58}},  // the right margin is at LineWidth already
      {{key::kCtrlLeft}, {20, 58}},
      {{key::kCtrlRight, key::kCtrlRight}, {22, 58}},
      {{key::kCtrlRight, key::kCtrlLeft}, {20, 58}},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    for (uint16_t k : c.keys) f.display.PushKey(k);
    // F10 comes last to end RunEditor; the columns are read from the screen it leaves behind.
    f.display.PushKey(key::F(10));
    RunEditor(f.state);
    EXPECT_EQ(MarkerColumns(f), c.columns)
        << c.keys.size() << " keys, first " << (c.keys.empty() ? 0 : c.keys[0]);
  }
}

TEST(LayoutMarkersTest, MarginsStopOneColumnApart) {
  EditorFixture f;
  int moves = 0;
  while (MoveRightMarginLeft(f.state)) ++moves;
  // From 60 down to 21, one above the divider at 18 plus PhraseLeft 2, makes 39 moves.
  EXPECT_EQ(moves, 39);
  EXPECT_EQ(f.state.layout.PhraseRight, 21);
  EXPECT_FALSE(MoveLeftMarginRight(f.state));
  EXPECT_FALSE(MoveLeftMarginLeft(f.state)) << "PhraseLeft is 2";
  DrawMarginMarkers(f.state);
  // The left marker is at 18 + 2 = 20 and the right one at 21 - 2 = 19: the margins are still one
  // column apart, but the markers have changed sides.
  EXPECT_EQ(MarkerColumns(f), (std::vector<int>{19, 20})) << "right marker left of the left one";
}

TEST(LayoutMarkersTest, RightMarginGoesTwoFurtherWithoutBorder) {
  EditorFixture f(EditorSetup{.border_on = false});
  // The limit is 60 + 2, so the third key is refused.
  f.display.PushKeys({key::kRight, key::kRight, key::kRight, key::F(10)});
  RunEditor(f.state);
  EXPECT_EQ(f.state.layout.PhraseRight, 62);
  // The unbordered divider at 15 puts the left marker at 15 + 2 = 17, and the right one stands at
  // 62 - 2 = 60.
  EXPECT_EQ(MarkerColumns(f), (std::vector<int>{17, 60}));
}

// A block nearly 255 wide without a border: the right margin may go past
// LineWidth but never wraps round to 0.
TEST(LayoutMarkersTest, RightMarginStopsAt255) {
  for (uint8_t width : {uint8_t{253}, uint8_t{254}, uint8_t{255}}) {
    EditorFixture f(EditorSetup{.border_on = false, .width = width});
    // The loop below also stops at 10 moves, so a margin that wrapped round would fail the test
    // and not hang it.
    int moves = 0;
    while (moves < 10 && MoveRightMarginRight(f.state)) ++moves;
    EXPECT_EQ(f.state.layout.PhraseRight, 255) << "width " << int{width};
    // Width 253 allows two moves and 254 only one, as its limit of 256 is cut to 255; at 255 there
    // is no move.
    EXPECT_EQ(moves, 255 - width) << "width " << int{width};
  }
}

TEST(LayoutIndicatorsTest, RowTwentyFourFollowsEachKey) {
  EditorFixture f;
  // The display takes one shot at each wait for a key, so shot 0 shows the start and shot i the
  // screen after i keys. F10 ends the run and adds no shot of its own: eight keys, eight shots.
  f.display.PushKeys({key::F(8), key::F(8), key::F(8), key::ShiftF(8), key::F(5), key::ShiftF(8),
                      key::F(5), key::F(10)});
  RunEditor(f.state);
  struct Expected {
    const char* alignment;
    const char* format;
    const char* set;
  };
  const std::vector<Expected> shots = {
      {"Left  ", "                 ", "Extended"}, {"Center", "                 ", "Extended"},
      {"Right ", "                 ", "Extended"}, {"Left  ", "                 ", "Extended"},
      {"Left  ", "Tag-Phrase Format", "Extended"}, {"Left  ", "Tag-Phrase Format", " 7-Bits "},
      {"Left  ", "                 ", " 7-Bits "}, {"Left  ", "                 ", "Extended"},
  };
  ASSERT_EQ(f.display.shots.size(), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // The lengths 6, 17 and 8 are the full widths of the three fields, so a leftover from a longer
    // text would show.
    EXPECT_EQ(f.ShotCells(i, 24, 50, 6), shots[i].alignment) << "shot " << i;
    EXPECT_EQ(f.ShotCells(i, 24, 59, 17), shots[i].format) << "shot " << i;
    EXPECT_EQ(f.ShotCells(i, 24, 20, 8), shots[i].set) << "shot " << i;
    EXPECT_EQ(f.display.ShotAttribute(i, 50, 24), test_support::kStatus) << "shot " << i;
  }
  // F5 with the border on redraws it in the 7-bit set, and back.
  EXPECT_EQ(f.display.ShotCharacter(6, 1, 3), 'a');
  // Shot 6 comes after the first F5 and the second Shift-F8, shot 7 after the second F5; row 3 is
  // the block's first line, so this is its top left corner.
  EXPECT_EQ(f.display.ShotCharacter(7, 1, 3), 'A');
}

// The block's lines on row 24, standing out above four, after each key that
// changes the layout: the fixture's block is five lines with its border and tag-line, two
// without.
TEST(LayoutIndicatorsTest, TheLineCountFollowsTheLayout) {
  EditorFixture f;
  // One line more, one less, border off, border on: the counts go 5, 6, 5, 2, 5.
  f.display.PushKeys({key::F(6), key::ShiftF(6), key::CtrlF(6), key::CtrlF(6), key::F(10)});
  RunEditor(f.state);
  const struct {
    const char* text;
    bool stands_out;
  } shots[] = {{"5 lines!  ", true},
               {"6 lines!  ", true},
               {"5 lines!  ", true},
               {"2 lines   ", false},
               {"5 lines!  ", true}};
  ASSERT_EQ(f.display.shots.size(), std::size(shots));
  for (std::size_t i = 0; i < std::size(shots); ++i) {
    EXPECT_EQ(f.ShotCells(i, 24, 33, 10), shots[i].text) << "shot " << i;
    EXPECT_EQ(f.display.ShotAttribute(i, 33, 24),
              shots[i].stands_out ? ExchangeNibbles(test_support::kStatus) : test_support::kStatus)
        << "shot " << i;
    // "5 lines!" ends at column 40, so column 42 is padding and keeps the plain colour even while
    // the count stands out.
    EXPECT_EQ(f.display.ShotAttribute(i, 42, 24), test_support::kStatus) << "shot " << i;
  }
}

TEST(LayoutBorderTest, HeightUpAndDownOnABorderedBlock) {
  EditorFixture f;
  // The third Shift-F6 finds LineCount at MinLineCount and is refused, which is why the last two
  // counts are both 5.
  f.display.PushKeys(
      {key::F(6), key::F(6), key::ShiftF(6), key::ShiftF(6), key::ShiftF(6), key::F(10)});
  RunEditor(f.state);
  std::vector<int> counts;
  for (std::size_t i = 0; i < f.display.shots.size(); ++i) {
    // Counts from row 3 down to the first blank in column 1; each line of a bordered block, the
    // tag-line included, has a character there.
    int rows = 0;
    while (rows < 10 && f.display.ShotCharacter(i, 1, 3 + rows) != ' ') ++rows;
    counts.push_back(rows);
  }
  EXPECT_EQ(counts, (std::vector<int>{5, 6, 7, 6, 5, 5}));
  // After two F6: top, two sig lines, two blank inner lines, bottom, tag-line.
  EXPECT_EQ(f.display.ShotCharacter(2, 1, 6), '[');
  EXPECT_EQ(f.display.ShotCharacter(2, 18, 6), '|');
  EXPECT_EQ(f.display.ShotCharacter(2, 60, 7), ']');
  EXPECT_EQ(f.display.ShotCharacter(2, 1, 8), 'C');
  EXPECT_TRUE(f.ShotCells(2, 9, 1, 78).find("Pelko 3.30") != std::string::npos);
  EXPECT_EQ(f.block.LineCount, 5);
  EXPECT_EQ(f.Cells(8, 1, 78), std::string(78, ' ')) << "the row given up is cleared";
}

TEST(LayoutBorderTest, HeightStopsAtTenLines) {
  EditorFixture f(EditorSetup{.border_height = 4, .tag_line_on = false});
  // More F6 than there is room for, so that the later ones meet the limit.
  for (int i = 0; i < 6; ++i) f.display.PushKey(key::F(6));
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  EXPECT_EQ(f.block.LineCount, 10);
  EXPECT_EQ(f.Char(1, 12), 'C') << "the bottom line on row 12";
  EXPECT_EQ(f.Char(0, 13), 0xC3);
  EXPECT_EQ(f.Char(1, 13), 0xC4);
}

TEST(LayoutBorderTest, ShiftF6RemovesTheExtraInnerLinesOnly) {
  EditorFixture f(EditorSetup{.border_height = 4, .tag_line_on = false});
  f.display.PushKeys({key::ShiftF(6), key::ShiftF(6), key::ShiftF(6), key::F(10)});
  RunEditor(f.state);
  // Ending level with MinLineCount shows that the sig's own lines and the two border lines were
  // not taken.
  EXPECT_EQ(f.block.LineCount, 4);
  EXPECT_EQ(f.block.MinLineCount, 4);
}

TEST(LayoutBorderTest, HeightKeysDoNothingWithoutBorder) {
  EditorFixture f(EditorSetup{.border_on = false});
  f.display.PushKeys({key::F(6), key::ShiftF(6), key::F(10)});
  RunEditor(f.state);
  ASSERT_EQ(f.display.shots.size(), 3u);
  // Whole shots are compared, so a refused key may not change any cell, the line count on row 24
  // included.
  EXPECT_EQ(f.display.shots[1], f.display.shots[0]);
  EXPECT_EQ(f.display.shots[2], f.display.shots[0]);
}

TEST(LayoutBorderTest, CtrlF6TwiceGivesBackTheBlockFromTheFile) {
  EditorFixture f;
  // F7 and F6 come first so that the reload has something to undo: a hidden tag-line and an extra
  // inner line. Shot 3 shows the border off, shot 4 the border on again.
  f.display.PushKeys({key::F(7), key::F(6), key::CtrlF(6), key::CtrlF(6), key::F(10)});
  RunEditor(f.state);
  ASSERT_EQ(f.display.shots.size(), 5u);
  // Border off: the two sig lines with the divider and the phrase, nothing under them.
  EXPECT_EQ(f.ShotCells(3, 3, 1, 8), "John Doe");
  EXPECT_EQ(f.display.ShotCharacter(3, 16, 3), '|');
  EXPECT_TRUE(f.ShotCells(3, 3, 1, 78).find("Phrase 1") != std::string::npos);
  EXPECT_EQ(f.ShotCells(3, 5, 1, 78), std::string(78, ' '));
  // The divider goes from 18 to 15, which takes the marker from column 20 to column 17.
  EXPECT_EQ(f.display.ShotCharacter(3, 17, 2), 0x1F) << "left marker follows the divider";
  EXPECT_EQ(f.display.ShotCharacter(3, 20, 2), 0xC4) << "its old cell is cleared";
  // Border on again: the tag-line is back although F7 had removed it.
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(f.display.ShotRow(4, row), f.display.ShotRow(0, row)) << "row " << row;
    // Right of the block the rows cleared by the recompose take SigColor.
    for (int column = 0; column <= 60; ++column) {
      EXPECT_EQ(f.display.ShotAttribute(4, column, row), f.display.ShotAttribute(0, column, row))
          << "column " << column << ", row " << row;
    }
  }
  EXPECT_TRUE(f.state.TagLineShown);
  EXPECT_EQ(f.block.LineCount, 5);
}

TEST(LayoutAfterLoadSigTest, RulerAndRightMarginStartAfresh) {
  EditorFixture f;
  // Puts the right marker at column 38, away from where a fresh margin would have it, so that both
  // the wiped ruler and the reset to the block's width of 60 can be seen.
  f.state.layout.PhraseRight = 40;
  DrawMarginMarkers(f.state);
  AfterLoadSig(f.state);
  EXPECT_EQ(f.state.layout.PhraseRight, 60);
  EXPECT_TRUE(MarkerColumns(f).empty());
}

}  // namespace
}  // namespace pelko::editor
