// Each key of the table sent through the editor's dispatch: what its command
// changed and what the pass asks for afterwards.
#include "editor/key_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_test_fixture.h"
#include "editor/layout_commands.h"
#include "phrases/phrase_list.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// One key and what it should do. The test builds a new fixture for each case, runs prepare, queues
// typed, dispatches the key, compares outcome and then runs check, so no case depends on what
// another left behind.
struct KeyCase {
  std::string_view name;
  // The whole key code; the test passes only its scan code to DispatchScan and does not queue it
  // on the display.
  uint16_t key;
  // Keys for the window or prompt the command opens.
  std::vector<uint16_t> typed;
  // What DispatchScan must return, which depends on the key's rule in the table and on whether the
  // command did something.
  PassOutcome outcome;
  std::function<void(EditorFixture&)> check;
  // Runs before the command, for cases that need another starting state. The default does nothing,
  // so a case may leave it out.
  std::function<void(EditorFixture&)> prepare = [](EditorFixture&) {};
};

// The keys for typing a text into a prompt: one for each character, then the key that ends the
// prompt, Enter unless another is given.
std::vector<uint16_t> Text(std::string_view text, uint16_t last = key::kEnter) {
  std::vector<uint16_t> keys;
  // The cast keeps a character above 127 from being sign-extended where char is signed.
  for (char c : text) keys.push_back(screen::CharKey(static_cast<uint8_t>(c)));
  keys.push_back(last);
  return keys;
}

// End in a prompt that holds a text, then text and Enter.
std::vector<uint16_t> AppendedText(std::string_view text) {
  std::vector<uint16_t> keys{key::kEnd};
  for (uint16_t k : Text(text)) keys.push_back(k);
  return keys;
}

// The fixture's editor as entered: 20 phrases, phrase 10 current and at the
// top of the list, the border with the tag-line.
const std::vector<KeyCase>& KeyCases() {
  using O = PassOutcome;
  using F = EditorFixture;
  // Built on the first call and shared by both tests that walk it; they only read it, and what
  // changes lives in the fixture.
  static const std::vector<KeyCase> cases = {
      {"F1",
       key::F(1),
       {screen::CharKey('x')},
       O::kNone,
       [](F& f) {
         // The window is gone by the time the command returns, so its title is looked for in a
         // recorded shot, and the live page is checked separately. Row 2 is the ruler, made of
         // 0xC4, which must show again where the title stood.
         EXPECT_EQ(f.ShotCells(0, 2, 13, 16), "Pelko 3.30 Help:");
         EXPECT_EQ(f.Cells(2, 13, 16), std::string(16, '\xc4')) << "the window is closed";
       }},
      {"F2", key::F(2), Text("New one"), O::kRecompose,
       [](F& f) {
         // The new phrase goes behind the 20 existing ones as number 21, and becomes both the
         // current phrase and the top of the list.
         EXPECT_EQ(f.phrases.PhraseCount(), 21);
         EXPECT_EQ(phrases::ReadPhrase(f.phrases, 21).str(), "New one");
         EXPECT_EQ(f.state.CurrentPhrase, 21);
         EXPECT_EQ(f.state.ListTop, 21);
       }},
      {"Shift-F2", key::ShiftF(2), AppendedText("!"), O::kRecompose,
       [](F& f) {
         // The prompt opens with "Phrase 10" in it; End and "!" make it "Phrase 10!".
         EXPECT_EQ(phrases::ReadPhrase(f.phrases, 10).str(), "Phrase 10!");
         EXPECT_TRUE(f.phrases.PhrasesModified);
       }},
      {"F3",
       key::F(3),
       {screen::CharKey('q')},
       O::kNone,
       [](F& f) {
         EXPECT_EQ(f.ShotCells(0, 1, 1, 9), " Head of ");
         EXPECT_EQ(f.Cells(1, 5, 10), "Pelko 3.30") << "the view is closed";
       }},
      {"F4",
       key::F(4),
       {key::kEsc},
       O::kRecompose,
       [](F& f) {
         // prepare moves the margin to 40 so that a reset can be seen: it must go back to
         // LineWidth, here 60, even though Esc ended the window.
         EXPECT_EQ(f.state.layout.PhraseRight, 60) << "the right margin starts afresh";
         EXPECT_EQ(f.block.Line(2).ToCp437String().substr(0, 10), "[ John Doe");
       },
       [](F& f) { f.state.layout.PhraseRight = 40; }},
      {"F5",
       key::F(5),
       {},
       O::kRecompose,
       [](F& f) {
         EXPECT_EQ(f.state.layout.CharSet, config::kSevenBitSet);
         // The first cell of the top line is a border character, so this shows that the block
         // itself was redrawn and not just the setting changed.
         EXPECT_EQ(f.block.Line(1)[0], Cp437ShownGlyph('a'));
       }},
      {"F6", key::F(6), {}, O::kRecompose, [](F& f) { EXPECT_EQ(f.block.LineCount, 6); }},
      {"Shift-F6",
       key::ShiftF(6),
       {},
       O::kRecompose,
       [](F& f) { EXPECT_EQ(f.block.LineCount, 5); },
       [](F& f) { ASSERT_TRUE(RaiseBorder(f.state)); }},
      {"Ctrl-F6",
       key::CtrlF(6),
       {},
       O::kRecompose,
       [](F& f) {
         EXPECT_EQ(f.record.BorderOn, config::kFlagOff);
         // The tag-line is hidden along with the border, whatever TagLineOn says in the record.
         EXPECT_FALSE(f.state.TagLineShown);
         // The block of five loses its two border lines and the tag-line, which leaves the two
         // lines of the sig.
         EXPECT_EQ(f.block.LineCount, 2);
       }},
      {"F7",
       key::F(7),
       {},
       O::kNone,
       [](F& f) {
         EXPECT_FALSE(f.state.TagLineShown);
         // The outcome is kNone although the block shrank from five lines to four.
         EXPECT_EQ(f.block.LineCount, 4);
       }},
      {"Shift-F7", key::ShiftF(7), AppendedText("!"), O::kRecompose,
       [](F& f) {
         EXPECT_EQ(f.record.TagLine.str(), "My tag-line!");
         EXPECT_NE(f.block.Line(5).ToCp437String().find("My tag-line!"), std::string::npos);
       }},
      {"F8", key::F(8), {}, O::kRecompose, [](F& f) { EXPECT_EQ(f.state.layout.Alignment, 1); }},
      {"Shift-F8",
       key::ShiftF(8),
       {},
       O::kRecompose,
       [](F& f) { EXPECT_TRUE(f.state.layout.FormatActive); }},
      {"F9",
       key::F(9),
       {},
       O::kRecompose,
       [](F& f) { EXPECT_EQ(f.state.CurrentPhrase, 12); },
       [](F& f) { f.state.ListTop = 12; }},
      {"Shift-F9", key::ShiftF(9), Text("phrase 15"), O::kRecompose,
       [](F& f) {
         EXPECT_EQ(f.state.CurrentPhrase, 15);
         EXPECT_EQ(f.state.ListTop, 15);
         // The search text is kept in capitals, yet it finds "Phrase 15" from lower-case typing,
         // so case does not matter in a search.
         EXPECT_EQ(f.state.SearchText.str(), "PHRASE 15");
       }},
      {"F10",
       key::F(10),
       {},
       O::kLeave,
       [](F& f) {
         EXPECT_TRUE(f.state.SignFlag);
         EXPECT_EQ(f.state.CurrentPhrase, 10);
       }},
      {"Shift-F10", key::ShiftF(10), {}, O::kLeave, [](F& f) { EXPECT_FALSE(f.state.SignFlag); }},
      {"Ctrl-F10",
       key::CtrlF(10),
       {},
       O::kLeave,
       [](F& f) {
         EXPECT_TRUE(f.state.SignFlag);
         EXPECT_EQ(f.state.CurrentPhrase, 7);
       }},
      {"Alt-R",
       key::kAltR,
       {},
       O::kLeave,
       [](F& f) {
         EXPECT_TRUE(f.state.SignFlag);
         EXPECT_EQ(f.state.CurrentPhrase, 7);
       }},
      {"Up", key::kUp, {}, O::kNone, [](F& f) { EXPECT_EQ(f.state.ListTop, 9); }},
      {"Down", key::kDown, {}, O::kNone, [](F& f) { EXPECT_EQ(f.state.ListTop, 11); }},
      {"PgUp", key::kPgUp, {}, O::kNone, [](F& f) { EXPECT_EQ(f.state.ListTop, 2); }},
      {"PgDn", key::kPgDn, {}, O::kNone, [](F& f) { EXPECT_EQ(f.state.ListTop, 17); }},
      {"Home", key::kHome, {}, O::kNone, [](F& f) { EXPECT_EQ(f.state.ListTop, 1); }},
      {"End", key::kEnd, {}, O::kNone, [](F& f) { EXPECT_EQ(f.state.ListTop, 13); }},
      {"Left",
       key::kLeft,
       {},
       O::kRecompose,
       [](F& f) { EXPECT_EQ(f.state.layout.PhraseRight, 59); }},
      {"Right",
       key::kRight,
       {},
       O::kRecompose,
       [](F& f) { EXPECT_EQ(f.state.layout.PhraseRight, 51); },
       [](F& f) { f.state.layout.PhraseRight = 50; }},
      {"Ctrl-Left",
       key::kCtrlLeft,
       {},
       O::kRecompose,
       [](F& f) { EXPECT_EQ(f.state.layout.PhraseLeft, 4); },
       [](F& f) { f.state.layout.PhraseLeft = 5; }},
      {"Ctrl-Right",
       key::kCtrlRight,
       {},
       O::kRecompose,
       [](F& f) { EXPECT_EQ(f.state.layout.PhraseLeft, 3); }},
      {"Alt-A",
       key::kAltA,
       {key::kDown, key::kEnter},
       O::kRecompose,
       [](F& f) {
         EXPECT_EQ(f.phrases.PhraseCount(), 21);
         // The reply line is "> Quoted first"; the quote mark and the blank after it do not become
         // part of the phrase.
         EXPECT_EQ(phrases::ReadPhrase(f.phrases, 21).str(), "Quoted first");
         EXPECT_EQ(f.state.CurrentPhrase, 21);
         EXPECT_EQ(f.state.ListTop, 21);
       },
       [](F& f) {
         f.state.reply_path =
             platform::FilePath(f.dir.Write("REPLY.TXT", "> Quoted first\r\n> ... Then this\r\n"));
       }},
  };
  return cases;
}

TEST(KeyTableTest, EachKeyRunsItsCommand) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.name);
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 10});
    f.state.CurrentPhrase = 10;
    // Fixes the random pick for Ctrl-F10 and Alt-R. The value counts from 0 and phrases from 1, so
    // 6 gives phrase 7.
    f.random_value = 6;
    // A failed ASSERT inside prepare or check returns from that lambda only; the loop goes on.
    c.prepare(f);
    for (uint16_t k : c.typed) f.display.PushKey(k);
    EXPECT_EQ(DispatchScan(f.state, screen::ScanOf(c.key)), c.outcome);
    // Too many keys in a case show up here; too few make the read throw KeysExhausted.
    EXPECT_EQ(f.display.KeysLeft(), 0u) << "the command took its keys";
    c.check(f);
  }
}

// Ties the case list to the table, so that a key added to the table without a case fails here
// under its name.
TEST(KeyTableTest, EveryKeyOfTheTableIsTriedAbove) {
  std::set<uint8_t> tried;
  for (const KeyCase& c : KeyCases()) tried.insert(screen::ScanOf(c.key));
  for (const KeyCommand& command : EditorKeyTable()) {
    EXPECT_EQ(tried.count(command.scan), 1u) << command.key_name;
  }
  // The loop has found each key of the table among those tried. As the table holds no scan code
  // twice, equal sizes mean that no case uses a key outside the table.
  EXPECT_EQ(tried.size(), EditorKeyTable().size());
}

// Commands that ran but changed nothing end the pass without a recompose.
TEST(KeyTableTest, CommandsThatChangeNothingDoNotRecompose) {
  {
    SCOPED_TRACE("Shift-F7 with an empty tag-line");
    EditorFixture f(EditorSetup{.tag_line = ""});
    // The scan codes of F1 to F10 follow one another within a row, so kShiftF1 + 6 is Shift-F7.
    // The cases below count in the same way.
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kShiftF1 + 6), PassOutcome::kNone);
    EXPECT_EQ(f.display.KeyWaits(), 0) << "no prompt was opened";
  }
  {
    SCOPED_TRACE("F2 cancelled in the add prompt");
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 5});
    f.state.CurrentPhrase = 5;
    // A character comes before Esc, so that the cancel has typed text to drop.
    f.display.PushKeys({screen::CharKey('x'), key::kEsc});
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kF1 + 1), PassOutcome::kNone);
    EXPECT_EQ(f.display.KeysLeft(), 0u) << "the prompt took the keys";
    EXPECT_EQ(f.phrases.PhraseCount(), 20);
    EXPECT_EQ(f.state.ListTop, 5) << "the list did not move";
    EXPECT_EQ(f.state.CurrentPhrase, 5);
  }
  {
    SCOPED_TRACE("Shift-F9 finding the current phrase");
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 5});
    f.state.CurrentPhrase = 5;
    // The search succeeds, but on the phrase that is already current, so there is nothing to
    // recompose.
    for (uint16_t k : Text("phrase 5")) f.display.PushKey(k);
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kShiftF1 + 8), PassOutcome::kNone);
    EXPECT_EQ(f.state.CurrentPhrase, 5);
  }
  {
    SCOPED_TRACE("Right at the block's edge and F6 without the border");
    EditorFixture f(EditorSetup{.border_on = false});
    // Without a border the right margin may go to LineWidth + 2, here 60 + 2 = 62, so Right finds
    // it at its limit. F6 is refused because there is no border to raise.
    f.state.layout.PhraseRight = 62;
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kRight), PassOutcome::kNone);
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kF1 + 5), PassOutcome::kNone);
    EXPECT_EQ(f.state.layout.PhraseRight, 62);
  }
  {
    SCOPED_TRACE("Alt-A on a reply without quoted lines, and Esc in its window");
    EditorFixture f(EditorSetup{.phrases = 20, .stored_phrase = 5});
    f.state.CurrentPhrase = 5;
    f.state.reply_path = platform::FilePath(f.dir.Write("REPLY.TXT", "No quotes.\r\n"));
    // One Esc is queued for each of the two runs and none is left at the end, so the command waits
    // for a key even when the reply has no quotes.
    f.display.PushKey(key::kEsc);
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kAltA), PassOutcome::kNone);
    // Only the file's content changes; reply_path stays, so the second run has to read the file
    // again.
    f.dir.Write("REPLY.TXT", "> A quote.\r\n");
    f.display.PushKey(key::kEsc);
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kAltA), PassOutcome::kNone);
    EXPECT_EQ(f.display.KeysLeft(), 0u);
    EXPECT_EQ(f.phrases.PhraseCount(), 20);
    EXPECT_EQ(f.state.ListTop, 5) << "the list did not move";
  }
  {
    SCOPED_TRACE("F9 and Shift-F2 on an empty list");
    EditorFixture f(EditorSetup{.phrases = 0, .stored_phrase = 0});
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kF1 + 8), PassOutcome::kNone);
    EXPECT_EQ(DispatchScan(f.state, screen::scan::kShiftF1 + 1), PassOutcome::kNone);
    // With no phrase to select or edit, neither command may open anything that waits for a key.
    EXPECT_EQ(f.display.KeyWaits(), 0);
  }
}

TEST(KeyTableTest, EveryScanCodeOnce) {
  // One counter for each value of the 8-bit scan code, so the code can serve as the index.
  std::vector<int> seen(256, 0);
  for (const KeyCommand& c : EditorKeyTable()) {
    EXPECT_EQ(++seen[c.scan], 1) << c.key_name;
    // Compares addresses: the lookup must return the table's own entry and not a copy.
    EXPECT_EQ(FindKeyCommand(c.scan), &c) << c.key_name;
  }
  EXPECT_EQ(FindKeyCommand(0x52), nullptr) << "Ins has no command";
}

}  // namespace
}  // namespace pelko::editor
