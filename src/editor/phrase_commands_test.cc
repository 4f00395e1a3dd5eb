/*
 * Drives the add, edit and search commands with queued keys and checks what they leave in the
 * phrase list, the editor state and the screen. Keys must be queued before a command is called,
 * because the command reads them while its prompt or message box is open, and a refusal needs an
 * extra Esc to close its message. The display keeps a snapshot for each key wait, so snapshot 0 is
 * usually the fresh prompt and the last one the message. The helpers share one fixture, and the
 * search helper carries the current phrase from one search to the next.
 */
#include "editor/phrase_commands.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_test_fixture.h"
#include "phrases/phrase_list.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// The fixture's editor with no phrases of its own.
class PhraseCommandsTest : public ::testing::Test {
 protected:
  PhraseCommandsTest() : f(EditorSetup{.phrases = 0}) {}

  // The assertion returns only from this helper, not from the test that calls it. Phrases are
  // stored in the mode the state has at that moment, so a test that changes the mode must do so
  // first.
  void SetPhrases(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts)
      ASSERT_TRUE(phrases::AppendPhrase(phrases, text, f.state.mode()));
  }
  std::string Phrase(uint16_t n) { return phrases::ReadPhrase(phrases, n).str(); }

  bool Add() { return AddPhrase(f.state); }
  // Sets CurrentPhrase without a range check, so numbers outside the list can be tried too.
  bool Edit(uint16_t phrase) {
    f.state.CurrentPhrase = phrase;
    return EditPhrase(f.state);
  }
  // Searches from the list's top start; the phrase found is current.
  bool Search(uint16_t start) {
    // SearchPhrases looks from ListTop on and compares its find with CurrentPhrase, so both are
    // set before the call. The result is copied back for the next search.
    f.state.ListTop = start;
    f.state.CurrentPhrase = current;
    bool changed = SearchPhrases(f.state);
    current = f.state.CurrentPhrase;
    return changed;
  }
  // Row 9 of the message box, snapshot shot, as the box shows it.
  std::string MessageRow(std::size_t shot) { return display.ShotRow(shot, 9); }

  // Must stay the first member: the references below bind to parts of it, and members are
  // initialised in the order they are declared.
  EditorFixture f;
  test_support::SnapshotDisplay& display = f.display;
  // Has the same name as the namespace. An expression such as phrases::AppendPhrase still finds
  // the namespace, since lookup before :: ignores variables.
  phrases::TagPhraseList& phrases = f.phrases;
  ShortString<255>& SearchText = f.state.SearchText;
  uint16_t current = 0;
};

TEST_F(PhraseCommandsTest, AddCancelledAddsNothing) {
  SetPhrases({"one"});
  for (uint16_t last : {key::kEsc, key::kEnter}) {
    // Esc must drop a text already typed, while Enter is tried on an empty prompt. Either way
    // AddPhraseText gets an empty text and returns without a message, so no further key is needed.
    display.PushText(last == key::kEsc ? "typed" : "");
    display.PushKey(last);
    Add();
    EXPECT_EQ(phrases.PhraseCount(), 1);
    EXPECT_FALSE(phrases.PhrasesModified);
  }
  EXPECT_EQ(display.KeysLeft(), 0u);
}

TEST_F(PhraseCommandsTest, AddShowsItsPromptAndAppendsTheText) {
  SetPhrases({"one"});
  screen::ScreenImage before = display.Page(0);
  // The blank at the end is deliberate: only leading blanks are dropped when a phrase is stored.
  display.PushText("Two words ");
  display.PushKey(key::kEnter);
  EXPECT_TRUE(Add());
  ASSERT_EQ(phrases.PhraseCount(), 2);
  EXPECT_EQ(Phrase(2), "Two words ");
  EXPECT_TRUE(phrases.PhrasesModified);
  // The prompt leaves no trace above the list.
  const screen::ScreenImage after = display.Page(0);
  // Compares rows 0 to 13, that is 14 * 80 cells. The list from row 14 on is left out because
  // adding a phrase redraws it.
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 14 * 80, after.begin()));

  // The window at the first key wait: box columns 1-78, rows 8-12.
  std::string top = display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 17), " Add Tag-Phrase: ") << top;
  // Opposite corners of the three-row prompt carry its colour, and the cell at column 0 just
  // outside the box keeps the one it had.
  EXPECT_EQ(display.ShotAttribute(0, 1, 8), f.record.PromptColor);
  EXPECT_EQ(display.ShotAttribute(0, 78, 12), f.record.PromptColor);
  EXPECT_EQ(display.ShotAttribute(0, 0, 8), before[8 * 80].attribute);
}

TEST_F(PhraseCommandsTest, TheAddedPhraseIsCurrentAndStandsAloneInTheList) {
  SetPhrases({"one", "two", "three"});
  // Top and current start on different phrases, neither of them the new one, so both have to move
  // to 4.
  f.state.ListTop = 2;
  f.state.CurrentPhrase = 1;
  display.PushText("four");
  display.PushKey(key::kEnter);
  EXPECT_TRUE(Add());
  EXPECT_EQ(f.state.ListTop, 4);
  EXPECT_EQ(f.state.CurrentPhrase, 4);
  // Row 14 is blank as well, because AddPhrase does not draw the highlighted text itself.
  for (int row = 14; row <= 21; ++row) {
    EXPECT_EQ(f.Cells(row, 1, 78), std::string(78, ' ')) << "row " << row;
  }
  EXPECT_EQ(f.Attr(1, 14), test_support::kSelect) << "the highlight row waits for its phrase";
  EXPECT_EQ(f.Attr(1, 15), test_support::kPhrase);
}

TEST_F(PhraseCommandsTest, AddStoresWhatTheFileWouldReadBack) {
  struct Case {
    std::string typed;
    bool stored;
    std::string phrase;
  };
  // Leading bytes of 32 or less go before the text is judged. So "  ;comment" is refused as a
  // comment, three blanks count as empty, and "a;b" passes because only the first character
  // matters.
  const Case cases[] = {
      {"  lead", true, "lead"},  {"\tTabbed", true, "Tabbed"},
      {"a;b", true, "a;b"},      {"end blanks  ", true, "end blanks  "},
      {"   ", false, ""},        {";comment", false, ""},
      {"  ;comment", false, ""},
  };
  for (const Case& c : cases) {
    phrases::TagPhraseList fresh;
    // A new list for each case puts the count back to 0 and clears PhrasesModified.
    phrases = std::move(fresh);
    display.shots.clear();
    display.PushText(c.typed);
    display.PushKey(key::kEnter);
    // Of the texts that are not stored, only those with a semicolon bring up a message. The blank
    // one is dropped silently, and an Esc queued for it would be left over.
    bool comment = !c.stored && c.typed.find(';') != std::string::npos;
    if (comment) display.PushKey(key::kEsc);
    Add();
    SCOPED_TRACE("typed: \"" + c.typed + "\"");
    EXPECT_EQ(display.KeysLeft(), 0u);
    EXPECT_EQ(phrases.PhraseCount(), c.stored ? 1 : 0);
    EXPECT_EQ(phrases.PhrasesModified, c.stored);
    if (c.stored) {
      EXPECT_EQ(Phrase(1), c.phrase);
    }
    if (comment) {
      std::string row = MessageRow(display.shots.size() - 1);
      EXPECT_NE(row.find("Tag-Phrase can not begin with ;: Press <ESC>"), std::string::npos) << row;
    }
  }
}

TEST_F(PhraseCommandsTest, AddToAFullListSaysSoWithoutAPrompt) {
  for (int i = 0; i < phrases::MaxPhrases; ++i) {
    ASSERT_TRUE(phrases::AppendPhrase(phrases, "p" + std::to_string(i), f.state.mode()));
  }
  // One Esc is enough for the message alone. The single snapshot below shows that no prompt waited
  // for a key before it.
  display.PushKey(key::kEsc);
  Add();
  EXPECT_EQ(phrases.PhraseCount(), phrases::MaxPhrases);
  EXPECT_FALSE(phrases.PhrasesModified);
  ASSERT_EQ(display.shots.size(), 1u);
  EXPECT_NE(MessageRow(0).find("Tag-Phrase list is full: Press <ESC>"), std::string::npos)
      << MessageRow(0);
}

TEST_F(PhraseCommandsTest, AddRefusesAPhraseTheListHolds) {
  struct Case {
    config::TextMode mode;
    std::string held;
    std::string typed;
    bool duplicate;
  };
  // Case and extra blanks do not make a phrase new, but an added "!" does. In Unicode mode case is
  // ignored for accented letters too, while the same words without their accents count as another
  // phrase.
  const Case cases[] = {
      {config::TextMode::kPc, "Never trust a computer", "never TRUST a  computer ", true},
      {config::TextMode::kPc, "Never trust a computer", "Never trust a computer!", false},
      {config::TextMode::kPc, "caf\x82 au lait", "CAF\x82 AU LAIT", true},
      {config::TextMode::kUnicode, "Zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ   JAŹŃ", true},
      {config::TextMode::kUnicode, "Zażółć gęślą jaźń", "Zazolc gesla jazn", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed: \"" + c.typed + "\"");
    phrases = phrases::TagPhraseList{};
    // Set before SetPhrases, which stores the phrases in the mode it finds.
    config::SetTextMode(f.state.record, c.mode);
    SetPhrases({"one", c.held, "three"});
    display.shots.clear();
    if (c.mode == config::TextMode::kUnicode) {
      display.PushTyped(c.typed);
    } else {
      display.PushText(c.typed);
    }
    display.PushKey(key::kEnter);
    if (c.duplicate) display.PushKey(key::kEsc);
    EXPECT_EQ(Add(), !c.duplicate);
    EXPECT_EQ(display.KeysLeft(), 0u) << "only Esc closes the message";
    EXPECT_EQ(phrases.PhraseCount(), c.duplicate ? 3 : 4);
    EXPECT_EQ(phrases.PhrasesModified, !c.duplicate);
    if (c.duplicate) {
      const std::string row = MessageRow(display.shots.size() - 1);
      // The message is 43 characters long and centred in 80 columns, so it starts at column (80 -
      // 43) / 2 = 18.
      EXPECT_EQ(row.substr(18, 43), "Tag-Phrase already in the list: Press <ESC>") << row;
    }
  }
}

// Unlike AddPhraseText, EditPhrase does not look for duplicates, so "second" may become "FIRST"
// beside "first", and no message waits for a key.
TEST_F(PhraseCommandsTest, EditMayMakeAPhraseTheSameAsAnother) {
  SetPhrases({"first", "second"});
  // The prompt opens on the first character and typing overwrites, so End comes first, and six
  // backspaces then clear "second".
  display.PushKey(key::kEnd);
  for (int i = 0; i < 6; ++i) display.PushKey(key::kBackspace);
  display.PushText("FIRST");
  display.PushKey(key::kEnter);
  Edit(2);
  EXPECT_EQ(display.KeysLeft(), 0u);
  EXPECT_EQ(Phrase(2), "FIRST");
  EXPECT_TRUE(phrases.PhrasesModified);
}

TEST_F(PhraseCommandsTest, EditWorksOnTheCurrentPhrase) {
  SetPhrases({"first", "second", "third"});
  display.PushKeys({key::kEnd});
  display.PushText("!");
  display.PushKey(key::kEnter);
  Edit(2);
  EXPECT_EQ(Phrase(1), "first");
  EXPECT_EQ(Phrase(2), "second!");
  EXPECT_EQ(Phrase(3), "third");
  EXPECT_TRUE(phrases.PhrasesModified);
  std::string top = display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 18), " Edit Tag-Phrase: ") << top;
  // Snapshot 0 is taken before any key is read, so it shows the old text that the prompt starts
  // with.
  EXPECT_EQ(display.ShotRow(0, 9).substr(2, 6), "second");
}

TEST_F(PhraseCommandsTest, EditChangesOnlyWhenTheTextDiffers) {
  struct Case {
    std::string name;
    std::vector<uint16_t> keys;
    std::string phrase;
    bool modified;
  };
  std::vector<uint16_t> upper;
  for (char c : std::string("HELLO")) upper.push_back(screen::CharKey(static_cast<uint8_t>(c)));
  upper.push_back(key::kEnter);
  std::vector<uint16_t> emptied{key::kEnd};
  for (int i = 0; i < 5; ++i) emptied.push_back(key::kBackspace);
  emptied.push_back(key::kEnter);
  // Typing overwrites from the first character. A blank typed on "hello" gives " ello", stored as
  // "ello", and a semicolon gives ";ello", which is refused and needs the extra Esc. The
  // comparison is exact, so a change of case alone counts as a change, while an emptied text
  // leaves the phrase as it was.
  const Case cases[] = {
      {"Esc", {screen::CharKey('x'), key::kEsc}, "hello", false},
      {"Enter unchanged", {key::kEnter}, "hello", false},
      {"upper case", upper, "HELLO", true},
      {"emptied", emptied, "hello", false},
      {"leading blank", {screen::CharKey(' '), key::kEnter}, "ello", true},
      {"semicolon", {screen::CharKey(';'), key::kEnter, key::kEsc}, "hello", false},
  };
  for (const Case& c : cases) {
    phrases::TagPhraseList fresh;
    phrases = std::move(fresh);
    SetPhrases({"hello"});
    for (uint16_t k : c.keys) display.PushKey(k);
    Edit(1);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(display.KeysLeft(), 0u);
    EXPECT_EQ(Phrase(1), c.phrase);
    EXPECT_EQ(phrases.PhrasesModified, c.modified);
  }
}

TEST_F(PhraseCommandsTest, EditKeepsTheBytesBelow32ThePhraseHolds) {
  // Byte 3 (the heart) stays, and ☺ as the terminal sends it is typed.
  struct Case {
    config::TextMode mode;
    std::string want;
  };
  for (const Case& c : {Case{config::TextMode::kPc, "I \x03 DOS!\x01"},
                        Case{config::TextMode::kUnicode, "I \x03 DOS!\u263A"}}) {
    phrases = phrases::TagPhraseList{};
    config::SetTextMode(f.state.record, c.mode);
    SetPhrases({"I \x03 DOS"});
    // The tab must add nothing in either mode. The key before it is kept as byte 1 in PC mode and
    // as the character U+263A in Unicode mode.
    display.PushKeys(
        {key::kEnd, screen::CharKey('!'), screen::KeyCode(0, 1), key::kTab, key::kEnter});
    Edit(1);
    EXPECT_EQ(display.KeysLeft(), 0u);
    EXPECT_EQ(Phrase(1), c.want) << static_cast<int>(c.mode);
  }
}

TEST_F(PhraseCommandsTest, EditOfNoPhraseDoesNothing) {
  Edit(1);
  SetPhrases({"one"});
  Edit(0);
  Edit(2);
  // No key is queued and none is waited for: EditPhrase returns before its prompt on an empty
  // list, for number 0 and for a number past the end.
  EXPECT_EQ(display.KeyWaits(), 0);
}

class SearchPhrasesTest : public PhraseCommandsTest {
 protected:
  void SetUp() override {
    SetPhrases({"Alpha one", "beta TWO", "Gamma Two", "caf\x82", "zeta"});
    // The last phrase is current at the start, so a search that fails can be seen to leave 5 in
    // place.
    current = 5;
  }
  void TypeSearch(std::string_view text) {
    display.PushText(text);
    display.PushKey(key::kEnter);
  }
  // Was "Text not found" shown in the last snapshot, at columns 26 to 52?
  void ExpectNotFound() {
    ASSERT_FALSE(display.shots.empty());
    std::string row = MessageRow(display.shots.size() - 1);
    // The text has 27 characters and is centred in 80 columns, which puts its start at column 26.
    EXPECT_EQ(row.substr(26, 27), "Text not found: Press <ESC>") << row;
    EXPECT_EQ(display.ShotAttribute(display.shots.size() - 1, 26, 9), test_support::kMessage);
  }
};

TEST_F(SearchPhrasesTest, FindsCaseBlindFromTheStartOn) {
  TypeSearch("two");
  Search(1);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(SearchText.str(), "TWO");
  // The prompt now opens with "TWO" from the last search, and the three letters typed overwrite it
  // exactly.
  TypeSearch("two");
  Search(3);
  EXPECT_EQ(current, 3);
  // The start itself is examined first.
  TypeSearch("two");
  Search(2);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(Phrase(2), "beta TWO");
  std::string top = display.ShotRow(0, 8);
  EXPECT_EQ(top.substr(2, 30), " Search Tag-Phrases for Text: ") << top;
  // The search prompt has one text row, so its box ends on row 10, not on row 12 as for adding and
  // editing.
  EXPECT_EQ(display.ShotAttribute(0, 78, 10), f.record.PromptColor);
}

TEST_F(SearchPhrasesTest, TheListMovesToTheFoundPhrase) {
  TypeSearch("gamma");
  EXPECT_TRUE(Search(1));
  EXPECT_EQ(f.state.ListTop, 3);
  EXPECT_EQ(f.Cells(14, 1, 9), "Gamma Two");
  EXPECT_EQ(f.Cells(15, 1, 4), "caf\x82");
  // Found again from there: the same phrase, nothing to recompose or move.
  f.state.ListTop = 2;
  TypeSearch("gamma");
  // The find equals the current phrase, so SearchPhrases returns before ShowAtTop and the top
  // stays at 2.
  EXPECT_FALSE(Search(2));
  EXPECT_EQ(current, 3);
  EXPECT_EQ(f.state.ListTop, 2);
}

// The keys are given in upper case because FindPhrase converts only the phrases, not the key. A
// start of 0 counts as 1, the start itself is examined, and a start past the last phrase gives 0
// even for "A", which every phrase here holds.
TEST(FindPhraseTest, FromStartToTheEnd) {
  phrases::TagPhraseList phrases;
  for (std::string_view text : {"Alpha one", "beta TWO", "Gamma Two"}) {
    ASSERT_TRUE(phrases::AppendPhrase(phrases, text, config::TextMode::kPc));
  }
  EXPECT_EQ(FindPhrase(phrases, "TWO", 0), 2);
  EXPECT_EQ(FindPhrase(phrases, "TWO", 3), 3);
  EXPECT_EQ(FindPhrase(phrases, "ALPHA", 2), 0);
  EXPECT_EQ(FindPhrase(phrases, "A", 4), 0);
  EXPECT_EQ(FindPhrase(phrases, "A", 65535), 0);
}

TEST_F(SearchPhrasesTest, UpperCasesOnlyAToZ) {
  // 0x90 is the upper-case form of 0x82 in the PC character set.
  display.PushKey(screen::CharKey(0x90));
  display.PushKey(key::kEnter);
  // Closes the "Text not found" box.
  display.PushKey(key::kEsc);
  Search(1);
  ExpectNotFound();
  EXPECT_EQ(current, 5);
  // The letters match in either case, but byte 0x82 matches only itself.
  TypeSearch("CAF\x82");
  Search(1);
  EXPECT_EQ(current, 4);
}

TEST_F(SearchPhrasesTest, NoWrapAround) {
  TypeSearch("alpha");
  display.PushKey(key::kEsc);
  Search(2);
  ExpectNotFound();
  EXPECT_EQ(current, 5);
}

TEST_F(SearchPhrasesTest, EscSearchesAgainWithThePreviousText) {
  TypeSearch("gamma");
  Search(1);
  ASSERT_EQ(current, 3);
  // Moved away from the phrase found before. Otherwise the second search would find the current
  // phrase and there would be no change to see.
  current = 1;
  display.shots.clear();
  // Esc gives back the text the prompt opened with. As that is not empty, the search runs.
  display.PushKey(key::kEsc);
  Search(1);
  EXPECT_EQ(current, 3);
  // The prompt showed the previous text, upper-cased.
  EXPECT_EQ(display.ShotRow(0, 9).substr(2, 6), "GAMMA ");
}

TEST_F(SearchPhrasesTest, EmptyPromptChangesNothing) {
  display.PushKey(key::kEsc);
  Search(1);
  EXPECT_EQ(current, 5);
  EXPECT_EQ(SearchText.str(), "");
  // The one wait is the prompt's own, so an empty text does not lead to "Text not found".
  EXPECT_EQ(display.KeyWaits(), 1);
}

TEST_F(SearchPhrasesTest, ExaminesOnlyPhrasesThatExist) {
  // All five phrases contain an "a", so only a start past the end, from 6 up, can make the search
  // fail.
  for (uint16_t start : {uint16_t{6}, uint16_t{8192}, uint16_t{65535}}) {
    TypeSearch("a");
    display.PushKey(key::kEsc);
    Search(start);
    SCOPED_TRACE("start " + std::to_string(start));
    ExpectNotFound();
    EXPECT_EQ(current, 5);
  }
  TypeSearch("alpha");
  // A start of 0 is raised to phrase 1, which holds the text.
  Search(0);
  EXPECT_EQ(current, 1);

  phrases::TagPhraseList empty;
  phrases = std::move(empty);
  // There is no phrase left to be current, and the failed search has to leave the 0 as it is.
  current = 0;
  TypeSearch("a");
  display.PushKey(key::kEsc);
  Search(1);
  ExpectNotFound();
  EXPECT_EQ(current, 0);
}

}  // namespace
}  // namespace pelko::editor
