// The phrase browser: entry clamp, the rows after each list key on lists of
// 1, 5, 20 and 100 phrases, the thumb, the after-add step, the random pick
// and the empty list.
#include "editor/phrase_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_test_fixture.h"
#include "editor/run_editor.h"
#include "phrases/recent_picks.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
using test_support::PhraseName;
namespace key = screen::key;

// Rows 14 to 21 as the list should show them with ListTop top and the given
// span: phrase top + i on row 14 + i while it exists and i <= span.
void ExpectListRows(const EditorFixture& f, int count, int top, int span, const std::string& what) {
  // Rows past the span or past the last phrase must be 78 blanks, so leftover text from an earlier
  // draw fails here too. With 20 phrases, top 17 and span 7, rows 14 to 17 hold phrases 17 to 20
  // and rows 18 to 21 are blank.
  for (int i = 0; i < 8; ++i) {
    std::string expected;
    if (i <= span && top + i <= count && top + i >= 1) expected = PhraseName(top + i);
    expected.resize(78, ' ');
    EXPECT_EQ(f.Cells(14 + i, 1, 78), expected) << what << ", row " << 14 + i;
  }
  // Cells takes the row first, while Attr and Char take the column first. The highlight is checked
  // only when top names an existing phrase, so an empty list with top 0 passes without one.
  if (top >= 1 && top <= count) {
    EXPECT_EQ(f.Attr(1, 14), test_support::kSelect) << what;
    EXPECT_EQ(f.Attr(78, 14), test_support::kSelect) << what << ": the highlight is padded to 78";
  }
  // Starts at 1 because row 14 carries the highlight. Rows without a phrase must have the ordinary
  // phrase colour as well.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(f.Attr(1, 14 + i), test_support::kPhrase) << what;
}

// Returns the screen row of the thumb in column 79, or -1 when all eight rows are plain track, as
// on an empty list. A second thumb fails the check inside, and the lower row is then returned.
int ThumbRow(const EditorFixture& f) {
  int found = -1;
  for (int row = 14; row <= 21; ++row) {
    uint8_t c = f.Char(79, row);
    if (c == 0xDB) {
      EXPECT_EQ(found, -1) << "one thumb only";
      found = row;
    } else {
      EXPECT_EQ(c, 0xB0) << "track at row " << row;
    }
  }
  return found;
}

// The expected span is the smaller of 7 and count - 1, and the top goes no lower in the list than
// count - span. For 20 phrases and stored 18 the last full screen starts at 20 - 7 = 13, while
// phrase 18 stays current. A stored 0 becomes 1 and a stored 25 becomes 20, but an empty list
// leaves the stored 5 alone and gets top 0.
TEST(PhraseListEntryTest, ClampKeepsNumbersInTheList) {
  struct Case {
    int count;
    uint16_t stored;
    uint16_t span, top, current;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 0, 1, 1},
                                         {5, 3, 4, 1, 3},
                                         {5, 1, 4, 1, 1},
                                         {20, 18, 7, 13, 18},
                                         {20, 0, 7, 1, 1},
                                         {20, 25, 7, 13, 20},
                                         {100, 50, 7, 50, 50},
                                         {0, 5, 0, 0, 5}}) {
    EditorFixture f(EditorSetup{.phrases = c.count, .stored_phrase = c.stored});
    // RunEditor is not used here, so the test itself supplies the full span and copies ListTop to
    // CurrentPhrase before the clamp.
    f.state.ListSpan = 7;
    f.state.CurrentPhrase = f.state.ListTop;
    ClampListOnEntry(f.state);
    std::string what = std::to_string(c.count) + " phrases, stored " + std::to_string(c.stored);
    EXPECT_EQ(f.state.ListSpan, c.span) << what;
    EXPECT_EQ(f.state.ListTop, c.top) << what;
    EXPECT_EQ(f.state.CurrentPhrase, c.current) << what;
  }
}

TEST(PhraseListKeysTest, RowsAfterEachKey) {
  struct Case {
    int count;
    uint16_t stored;
    std::vector<uint16_t> keys;
    int top;
  };
  // Down may move the top as far as the last phrase, but End and a PgDn near the end go to count -
  // span. With 20 phrases, PgDn takes 8 to 15, and a second one lands on 13 instead of 22. PgUp
  // moves by 8 (12 to 4) and PgDn by 7 (1 to 8). A stored 9 in a list of 5 is first clamped to top
  // 1, so two Downs give 3.
  const std::vector<Case> cases = {
      {1, 1, {key::kDown}, 1},
      {1, 1, {key::kPgDn, key::kEnd, key::kUp, key::kPgUp, key::kHome}, 1},
      {5, 9, {key::kDown, key::kDown}, 3},
      {5, 1, {key::kEnd}, 1},
      {5, 1, {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown}, 5},
      {5, 4, {key::kPgDn}, 1},
      {20, 1, {key::kUp}, 1},
      {20, 12, {key::kPgUp}, 4},
      {20, 5, {key::kPgUp}, 1},
      {20, 1, {key::kPgDn}, 8},
      {20, 8, {key::kPgDn}, 15},
      {20, 8, {key::kPgDn, key::kPgDn}, 13},
      {20, 1, {key::kEnd}, 13},
      {20,
       13,
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
        key::kDown},
       20},
      {20,
       13,
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
        key::kPgDn},
       13},
      {20,
       13,
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
        key::kUp, key::kUp},
       18},
      {20, 10, {key::kHome, key::kDown, key::kUp, key::kUp}, 1},
      {100, 1, {key::kEnd}, 93},
      {100, 93, {key::kUp, key::kUp, key::kDown}, 92},
      {100, 50, {key::kPgUp, key::kPgUp, key::kHome, key::kPgDn}, 8},
  };
  for (const Case& c : cases) {
    EditorFixture f(EditorSetup{.phrases = c.count, .stored_phrase = c.stored});
    // All keys are queued before the run, since RunEditor reads them until F10 at the end of the
    // queue makes it return.
    for (uint16_t k : c.keys) f.display.PushKey(k);
    f.display.PushKey(key::F(10));
    RunEditor(f.state);
    std::string what = std::to_string(c.count) + " phrases from " + std::to_string(c.stored) +
                       " after " + std::to_string(c.keys.size()) + " keys";
    EXPECT_EQ(f.state.ListTop, c.top) << what;
    ExpectListRows(f, c.count, c.top, f.state.ListSpan, what);
    // The stored number brought into 1 .. count is still current after the keys, although ListTop
    // has moved.
    EXPECT_EQ(f.state.CurrentPhrase, std::clamp<uint16_t>(c.stored, 1, c.count))
        << what << ": list keys do not select";
  }
}

TEST(PhraseListKeysTest, EnterAndF9SelectTheHighlightedPhrase) {
  // Stored 3 is below the clamp limit of 13, so the list opens at 3 and two Downs highlight 5. The
  // choice must then show in the state, in the composed block and on screen row 4.
  for (uint16_t select : {key::kEnter, key::F(9)}) {
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 3});
    f.display.PushKeys({key::kDown, key::kDown, select, key::F(10)});
    RunEditor(f.state);
    EXPECT_EQ(f.state.CurrentPhrase, 5) << select;
    EXPECT_EQ(f.state.ListTop, 5) << select;
    EXPECT_NE(f.block.Line(2).ToCp437String().find("Phrase 5"), std::string_view::npos)
        << f.block.Line(2).ToCp437String();
    EXPECT_NE(f.Cells(4).find("Phrase 5"), std::string::npos) << f.Cells(4);
  }
}

TEST(PhraseListScrollBarTest, ThumbRow) {
  struct Case {
    int count;
    uint16_t top;
    int row;
  };
  // The expected rows follow 14 + top * 7 / count in whole numbers. Of 100 phrases, top 14 gives
  // 98 / 100 = 0 and row 14, and top 15 gives 105 / 100 = 1 and row 15. A single phrase gives 7 /
  // 1, so its thumb stands at the bottom, on row 21.
  for (const Case& c : std::vector<Case>{{100, 1, 14},
                                         {100, 14, 14},
                                         {100, 15, 15},
                                         {100, 93, 20},
                                         {100, 100, 21},
                                         {1, 1, 21},
                                         {20, 13, 18},
                                         {5, 1, 15}}) {
    EditorFixture f(EditorSetup{.phrases = c.count});
    // Set directly, without the entry clamp, so that tops such as 100 of 100 can be tried, which
    // otherwise need Down presses beyond the last full screen.
    f.state.ListTop = c.top;
    DrawScrollBar(f.state);
    EXPECT_EQ(ThumbRow(f), c.row) << c.count << " phrases, top " << c.top;
    EXPECT_EQ(f.Attr(79, c.row), test_support::kPhrase);
  }
}

TEST(PhraseListScrollBarTest, ArrowsOnEntry) {
  EditorFixture f;
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  EXPECT_EQ(f.Char(79, 13), 0x18);
  EXPECT_EQ(f.Char(79, 22), 0x19);
  EXPECT_EQ(f.Attr(79, 13), test_support::kArrow);
  EXPECT_EQ(f.Attr(79, 22), test_support::kArrow);
}

TEST(PhraseListTest, LongPhraseShowsItsFirst78Characters) {
  EditorFixture f(EditorSetup{.phrases = 0});
  std::string long_phrase(100, 'x');
  // The repeating alphabet makes a shifted or wrongly cut row visible: 78 is three times 26, so
  // the shown part ends in z.
  for (int i = 0; i < 100; ++i) long_phrase[i] = static_cast<char>('a' + i % 26);
  phrases::AppendPhrase(f.phrases, long_phrase, f.state.mode());
  // The same text goes in twice so that both the highlighted row 14 and an ordinary row 15 are
  // checked for the cut.
  phrases::AppendPhrase(f.phrases, long_phrase, f.state.mode());
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  EXPECT_EQ(f.Cells(14, 1, 78), long_phrase.substr(0, 78));
  EXPECT_EQ(f.Cells(15, 1, 78), long_phrase.substr(0, 78));
  EXPECT_EQ(f.Char(79, 15), 0xB0) << "the frame column is the scroll bar's, not the phrase's";
}

TEST(PhraseListTest, UnicodeModeShowsPhrasesAsUtf8In78Columns) {
  EditorFixture f(EditorSetup{.phrases = 0});
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  f.record.UnicodeOn = 0xFF;
  std::string wide;
  // Each of these characters takes two columns, so 40 of them need 80 and only 39 fit in 78.
  for (int i = 0; i < 40; ++i) wide += "日";
  // The tab is expected back as a blank, and the lone byte 0x82, which is not UTF-8, as the é it
  // stands for in the PC character set.
  phrases::ParsePhraseList(f.phrases, "Zażółć\t— \x82\n" + wide + "\n", config::TextMode::kUnicode);
  f.display.PushKey(key::F(10));
  RunEditor(f.state);
  auto row = [&](int r) {
    std::string text;
    // A wide character covers two cells but must come out once in the joined text, so its second
    // cell has to add nothing.
    for (int c = 1; c <= 78; ++c) f.display.CellAt(0, c, r).glyph.AppendTo(text);
    return text;
  };
  EXPECT_EQ(row(14), "Zażółć — é" + std::string(68, ' '));
  EXPECT_EQ(row(15), wide.substr(0, 39 * std::string("日").size()));
  EXPECT_EQ(f.Char(79, 15), 0xB0) << "the frame column is the scroll bar's, not the phrase's";
}

TEST(PhraseListTest, UnicodeModeCountsColumnsAsTheTerminalDrawsThem) {
  // A terminal that draws a joined sequence in one cell and a skin tone on
  // its emoji: the list gives them the columns it draws them in.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const std::string thumb = "\U0001F44D\U0001F3FD";
  for (bool joined : {false, true}) {
    EditorFixture f(EditorSetup{.phrases = 0});
    config::SetTextMode(f.state.record, config::TextMode::kUnicode);
    f.record.UnicodeOn = 0xFF;
    f.display.widths.joiner_joins = joined;
    f.display.widths.modifier_joins = joined;
    phrases::ParsePhraseList(f.phrases, family + " " + thumb + " end\n",
                             config::TextMode::kUnicode);
    f.display.PushKey(key::F(10));
    RunEditor(f.state);
    // Column of the "e" in "end", counted from column 1. Joined, both emoji take 2 columns and "e"
    // stands at 7. Drawn apart, the family takes 3 * 2 = 6 and the thumb with its skin tone 4,
    // which puts it at 13.
    const int end = joined ? 1 + 2 + 1 + 2 + 1 : 1 + 6 + 1 + 4 + 1;
    EXPECT_EQ(f.display.CellAt(0, end, 14).glyph.Utf8(), "e") << joined;
    if (joined) {
      EXPECT_EQ(f.display.CellAt(0, 1, 14).glyph.Utf8(), family);
      EXPECT_EQ(f.display.CellAt(0, 4, 14).glyph.Utf8(), thumb);
    }
  }
}

TEST(PhraseListTest, AfterAddTheNewPhraseStandsAlone) {
  EditorFixture f(EditorSetup{.phrases = 3});
  f.state.ListSpan = 7;
  f.state.CurrentPhrase = f.state.ListTop;
  // Three phrases fix the span at 2 here. The phrase added below makes four, yet Home still shows
  // only phrases 1 to 3, and one Down brings 2 to 4.
  ClampListOnEntry(f.state);
  DrawPhraseList(f.state);
  phrases::AppendPhrase(f.phrases, PhraseName(4), f.state.mode());
  AfterAddPhrase(f.state);
  // AfterAddPhrase leaves the text of row 14 blank, so the highlight row has to be drawn before
  // the rows are compared.
  DrawHighlightRow(f.state);
  EXPECT_EQ(f.state.ListTop, 4);
  EXPECT_EQ(f.state.CurrentPhrase, 4);
  ExpectListRows(f, 4, 4, 2, "after add");
  ListHome(f.state);
  DrawHighlightRow(f.state);
  ExpectListRows(f, 4, 1, 2, "after add and Home");
  EXPECT_EQ(f.state.ListSpan, 2) << "the span is fixed on entry";
  ListDown(f.state);
  DrawHighlightRow(f.state);
  ExpectListRows(f, 4, 2, 2, "after add, Home and Down");
}

TEST(PhraseListTest, ShowAtTopRedrawsTheListFromThePhrase) {
  EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 3});
  f.state.ListSpan = 7;
  // Top 17 is past the last full screen at 13 and must not be pulled back: phrases 17 to 20 show,
  // followed by four blank rows.
  ShowAtTop(f.state, 17);
  EXPECT_EQ(f.state.ListTop, 17);
  DrawHighlightRow(f.state);
  ExpectListRows(f, 20, 17, 7, "after search");
}

TEST(PhraseListTest, RandomPickCoversTheListAndSkipsAnEmptyOne) {
  for (uint16_t value : {uint16_t{0}, uint16_t{7}, uint16_t{19}, uint16_t{25}}) {
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 3});
    f.random_value = value;
    EXPECT_TRUE(PickRandomPhrase(f.state)) << value;
    // Draws beyond the list wrap by remainder: 19 gives phrase 20, and 25 gives 25 % 20 + 1 = 6.
    EXPECT_EQ(f.state.CurrentPhrase, value % 20 + 1) << value;
    EXPECT_EQ(f.state.ListTop, 3) << value << ": the list does not move";
  }
  EditorFixture empty(EditorSetup{.phrases = 0, .stored_phrase = 4});
  empty.state.CurrentPhrase = 4;
  EXPECT_FALSE(PickRandomPhrase(empty.state));
  EXPECT_EQ(empty.state.CurrentPhrase, 4);
  // An empty list must be refused before a number is drawn, as there is no count to take a
  // remainder by.
  EXPECT_EQ(empty.random_calls, 0);
}

TEST(PhraseListTest, RandomPickSkipsThePhrasesPickedLately) {
  EditorFixture f(EditorSetup{.phrases = 5, .stored_phrase = 1});
  // Only the last two, phrases 1 and 4, still count as recent. The first pick adds phrase 2 and
  // pushes out phrase 1, and the second adds phrase 3 and pushes out phrase 4.
  for (const char* text : {"Phrase 2", "Phrase 5", "Phrase 1", "Phrase 4"}) {
    phrases::RememberPick(f.state.recent_picks, text, 5);
  }
  // The window of five phrases is two: the pick is among the three others.
  // A draw of 0 is phrase 1, picked lately, every time: the pick then takes
  // the first of 2, 3 and 5; a draw of 2 is phrase 3, free.
  const struct {
    uint16_t value;
    uint16_t picked;
  } picks[] = {{0, 2}, {2, 3}};
  for (const auto& p : picks) {
    f.random_value = p.value;
    ASSERT_TRUE(PickRandomPhrase(f.state));
    EXPECT_EQ(f.state.CurrentPhrase, p.picked) << "offered " << p.value;
  }
  // The newest pick comes first, and the list stays at two entries.
  EXPECT_EQ(f.state.recent_picks.hashes, (std::vector<uint64_t>{phrases::PhraseHash("Phrase 3"),
                                                                phrases::PhraseHash("Phrase 2")}));
}

TEST(PhraseListTest, EmptyListRunsWithNothingToSelect) {
  EditorFixture f(EditorSetup{.phrases = 0, .stored_phrase = 4});
  // Eleven keys are queued, the last of them ending the run, and the count of eleven waits below
  // shows that each was read once.
  f.display.PushKeys({key::kEnter, key::F(9), key::ShiftF(2), key::kDown, key::kUp, key::kPgDn,
                      key::kPgUp, key::kHome, key::kEnd, key::F(8), key::CtrlF(10)});
  RunEditor(f.state);
  EXPECT_TRUE(f.state.SignFlag);
  EXPECT_EQ(f.state.CurrentPhrase, 4) << "the stored number goes back as it came";
  EXPECT_EQ(f.random_calls, 0);
  EXPECT_EQ(f.display.KeysLeft(), 0u);
  EXPECT_EQ(f.display.KeyWaits(), 11) << "Shift-F2 opened no prompt";
  for (int row = 14; row <= 21; ++row) {
    EXPECT_EQ(f.Cells(row, 1, 78), std::string(78, ' ')) << "row " << row;
  }
  EXPECT_EQ(ThumbRow(f), -1);
  EXPECT_EQ(f.block.Line(2).ToCp437String().substr(0, 10), "[ John Doe")
      << "the sig is there, without a phrase";
}

}  // namespace
}  // namespace pelko::editor
