/*
 * Runs the pick window on queued keys and checks what it returns, what each snapshot shows and
 * whether the page comes back unchanged. PickEntry returns only after Enter or Esc, so the keys
 * for a whole run, ending in one of the two, are queued before the call. A snapshot shows the
 * window as it stood at a key wait, before that key took effect.
 */
#include "editor/pick_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "editor/editor_test_fixture.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
namespace key = screen::key;

constexpr uint8_t kPrompt = 0x5F;     // the fixture's PromptColor
constexpr uint8_t kHighlight = 0x75;  // its nibbles exchanged

std::vector<std::string> Entries(int count) {
  std::vector<std::string> entries;
  for (int n = 1; n <= count; ++n) entries.push_back("Entry " + std::to_string(n));
  return entries;
}

TEST(PickWindowTest, KeysMoveTheHighlightAndScrollTheRows) {
  struct Step {
    uint16_t key;
    std::size_t current;  // the highlighted entry, from 0
    std::size_t first;    // the entry in the top row
  };
  // Each step gives the position after its key. With 20 entries in 15 rows the top row can go no
  // further than 5. PgDn from 0 gives 15 with top row 5, the next one stops at the last entry, 19,
  // and PgUp from there gives 4 with top row 0. F5 and "x" move nothing.
  const Step steps[] = {
      {key::kDown, 1, 0},  {key::kUp, 0, 0},   {key::kUp, 0, 0},    {key::kEnd, 19, 5},
      {key::kDown, 19, 5}, {key::kHome, 0, 0}, {key::kPgDn, 15, 5}, {key::kPgDn, 19, 5},
      {key::kPgUp, 4, 0},  {key::kPgUp, 0, 0}, {key::F(5), 0, 0},   {screen::CharKey('x'), 0, 0},
      {key::kPgDn, 15, 5}, {key::kUp, 14, 5},  {key::kHome, 0, 0},
  };
  EditorFixture f;
  const std::vector<std::string> entries = Entries(20);
  for (const Step& step : steps) f.display.PushKey(step.key);
  f.display.PushKey(key::kEnter);
  // The last step is Home, so Enter takes entry 0.
  EXPECT_EQ(PickEntry(f.state, "Pick:", entries), std::optional<std::size_t>(0));
  EXPECT_EQ(f.display.KeysLeft(), 0u);

  const test_support::SnapshotDisplay& d = f.display;
  // One snapshot for each step's key and one for the closing Enter. Snapshot 0 is the window
  // before any key, so snapshot s shows the result of step s - 1.
  ASSERT_EQ(d.shots.size(), std::size(steps) + 1);
  // Fifteen rows, 5 to 19, in a box of rows 4 to 20.
  EXPECT_EQ(f.ShotCells(0, 4, 1, 9), "\xDA Pick: \xC4");
  EXPECT_EQ(d.ShotCharacter(0, 78, 20), 0xD9);
  for (std::size_t s = 0; s <= std::size(steps); ++s) {
    const std::size_t current = s == 0 ? 0 : steps[s - 1].current;
    const std::size_t first = s == 0 ? 0 : steps[s - 1].first;
    SCOPED_TRACE("after key " + std::to_string(s));
    for (std::size_t i = 0; i < kPickRows; ++i) {
      const int row = static_cast<int>(5 + i);
      const std::string text = entries[first + i];
      ASSERT_EQ(f.ShotCells(s, row, 2, 76), " " + text + std::string(75 - text.size(), ' '))
          << "row " << row;
      const uint8_t attribute = first + i == current ? kHighlight : kPrompt;
      ASSERT_EQ(d.ShotAttribute(s, 2, row), attribute) << "row " << row;
      ASSERT_EQ(d.ShotAttribute(s, 77, row), attribute) << "row " << row;
    }
  }
}

TEST(PickWindowTest, EscTakesNoneAndEveryCoveredCellComesBack) {
  EditorFixture f;
  const screen::ScreenImage before = f.display.Page(0);
  const std::vector<std::string> entries = Entries(3);
  // Down comes first so that Esc is tried with the highlight moved: it must return nothing, not
  // the entry reached.
  f.display.PushKeys({key::kDown, key::kEsc});
  EXPECT_EQ(PickEntry(f.state, "Pick:", entries), std::nullopt);
  EXPECT_EQ(f.display.Page(0), before);
  // Three rows: the box down to row 8, the shadow on row 9 and column 79.
  EXPECT_EQ(f.display.ShotCharacter(0, 1, 8), 0xC0);
  EXPECT_EQ(f.display.ShotAttribute(0, 40, 9), screen::kShadowAttribute);
  EXPECT_EQ(f.display.ShotAttribute(0, 79, 6), screen::kShadowAttribute);
  // Row 10 is the first one below the shadow and must be untouched even while the window is open.
  EXPECT_EQ(f.display.ShotAttribute(0, 40, 10), before[10 * 80 + 40].attribute);

  // A second run on the same editor shows that the window can be opened again after Esc; two steps
  // down reach index 2, the last entry.
  f.display.PushKeys({key::kDown, key::kDown, key::kEnter});
  EXPECT_EQ(PickEntry(f.state, "Pick:", entries), std::optional<std::size_t>(2));
  EXPECT_EQ(f.display.Page(0), before);

  // No key is queued here, because an empty list returns before it reads one.
  EXPECT_EQ(PickEntry(f.state, "Pick:", {}), std::nullopt);
  EXPECT_EQ(f.display.KeysLeft(), 0u);
}

TEST(PickWindowTest, OnlyTheEnterAndEscKeysEndIt) {
  // ♪ and ← as typed: the CP437 glyphs of 13 and 27, without a scan code.
  const uint16_t note = screen::KeyCode(0, 13);
  const uint16_t arrow = screen::KeyCode(0, 27);
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    std::optional<std::size_t> taken;
  } cases[] = {
      {"Enter", {key::kDown, key::kEnter}, 1},
      {"Esc", {key::kDown, key::kEsc}, std::nullopt},
      {"typed glyphs then Enter", {note, key::kDown, arrow, key::kEnter}, 1},
      {"typed glyphs then Esc", {arrow, key::kDown, note, key::kEsc}, std::nullopt},
  };
  for (const Case& test : cases) {
    // A new editor for each case, so that keys left by a failing one do not reach the next.
    EditorFixture f;
    for (uint16_t k : test.keys) f.display.PushKey(k);
    EXPECT_EQ(PickEntry(f.state, "Pick:", Entries(3)), test.taken) << test.what;
    EXPECT_EQ(f.display.KeysLeft(), 0u) << test.what;
  }
}

TEST(PickWindowTest, EntriesAreCutToTheBoxAtWholeGlyphs) {
  EditorFixture f;
  const std::vector<std::string> pc = {std::string(73, 'a') + "bcdef"};
  f.display.PushKey(key::kEsc);
  PickEntry(f.state, "Pick:", pc);
  // 73 letters and the "b" make up the 74 that fit; "cdef" is cut. The blank after it is column
  // 77, and 0xB3 is the frame in column 78.
  EXPECT_EQ(f.ShotCells(0, 5, 2, 77), " " + std::string(73, 'a') + "b \xB3");

  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  // The letters fill columns 3-75, which leaves one column for text where 日 needs two.
  const std::vector<std::string> unicode = {std::string(73, 'a') + "日本", "Zażółć 日本語"};
  // Drops the snapshot of the PC run, so that number 0 is the Unicode window.
  f.display.shots.clear();
  f.display.PushKey(key::kEsc);
  PickEntry(f.state, "Pick:", unicode);
  const screen::ScreenImage& shot = f.display.shots.at(0);
  // The wide glyph would take columns 76 and 77: it is left out.
  EXPECT_EQ(shot[5 * 80 + 75].glyph, Cp437ShownGlyph('a'));
  EXPECT_EQ(shot[5 * 80 + 76].glyph, Glyph::Blank());
  EXPECT_EQ(shot[5 * 80 + 77].glyph, Glyph::Blank());
  std::vector<Glyph> shown;
  // Thirteen columns: seven for "Zażółć" with its blank, and two for each of the three wide
  // glyphs.
  for (int column = 3; column < 16; ++column) shown.push_back(shot[6 * 80 + column].glyph);
  EXPECT_EQ(ToUtf8(shown), "Zażółć 日本語");
}

}  // namespace
}  // namespace pelko::editor
