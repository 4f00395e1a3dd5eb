/*
 * Drives AdoptPhrase with scripted keys over a headless display and a reply file in a temporary
 * directory. The keys are pushed before the call, since the window and the message box read them
 * while it runs. Each wait for a key stores a snapshot of page 0, so the window can be examined
 * after it has closed, and the number of snapshots tells how many waits there were. The results
 * are then read from the phrase list and the editor's state.
 */
#include "editor/adopt_phrase.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/editor_test_fixture.h"
#include "editor/run_editor.h"
#include "phrases/phrase_list.h"
#include "screen/keys.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;
namespace key = screen::key;

// Two of the four lines are quoted. The quote marks and the leading "... " are expected to be gone
// from the entries offered.
constexpr std::string_view kReply =
    "Alice wrote:\r\n"
    "> ... Never trust a computer you can't lift\r\n"
    "> > Quoted twice\r\n"
    "Indeed.\r\n";

class AdoptPhraseTest : public ::testing::Test {
 protected:
  // With the default of 20 phrases the first one adopted becomes number 21. A derived fixture
  // passes another count.
  explicit AdoptPhraseTest(int phrases = 20) : f(EditorSetup{.phrases = phrases}) {}
  // Writes the reply and points the state at it. A later call in the same test replaces the reply.
  void Reply(std::string_view bytes) {
    f.state.reply_path = platform::FilePath(f.dir.Write("REPLY.TXT", bytes));
  }
  std::string Phrase(uint16_t n) { return phrases::ReadPhrase(f.phrases, n).str(); }
  // Row 9 of the message box in the last snapshot.
  std::string LastMessage() { return f.display.ShotRow(f.display.shots.size() - 1, 9); }

  EditorFixture f;
};

TEST_F(AdoptPhraseTest, EnterAddsTheHighlightedLine) {
  Reply(kReply);
  // The window opens on the last quoted line, "Quoted twice"; Down moves to the line above it in
  // the reply, and Enter takes that one.
  f.display.PushKeys({key::kDown, key::kEnter});
  EXPECT_TRUE(AdoptPhrase(f.state));
  EXPECT_EQ(f.display.KeysLeft(), 0u);
  ASSERT_EQ(f.phrases.PhraseCount(), 21);
  EXPECT_EQ(Phrase(21), "Never trust a computer you can't lift");
  EXPECT_TRUE(f.phrases.PhrasesModified);
  EXPECT_EQ(f.state.CurrentPhrase, 21);
  EXPECT_EQ(f.state.ListTop, 21);
  // The window as it opened: the last quoted line first.
  EXPECT_EQ(f.ShotCells(0, 4, 2, 19), " Adopt Tag-Phrase: ");
  EXPECT_EQ(f.ShotCells(0, 5, 3, 12), "Quoted twice");
  EXPECT_EQ(f.ShotCells(0, 6, 3, 37), "Never trust a computer you can't lift");
  // Snapshot 0 was taken before Down was read, so the highlight is still on row 5 and row 6 has
  // the plain colour.
  EXPECT_EQ(f.display.ShotAttribute(0, 3, 5), 0x75);
  EXPECT_EQ(f.display.ShotAttribute(0, 3, 6), f.record.PromptColor);
  EXPECT_EQ(f.display.ShotCharacter(0, 1, 7), 0xC0) << "two entries, two rows";
}

TEST_F(AdoptPhraseTest, EscChangesNothing) {
  Reply(kReply);
  const screen::ScreenImage before = f.display.Page(0);
  f.display.PushKeys({key::kDown, key::kEsc});
  EXPECT_FALSE(AdoptPhrase(f.state));
  EXPECT_EQ(f.phrases.PhraseCount(), 20);
  EXPECT_FALSE(f.phrases.PhrasesModified);
  // The whole page is compared, so closing the window has to restore both the characters and the
  // attributes it covered.
  EXPECT_EQ(f.display.Page(0), before);
}

TEST_F(AdoptPhraseTest, RefusedAsF2RefusesATypedText) {
  struct Case {
    std::string reply;
    std::string message;
  };
  // The first text differs from the fixture's "Phrase 7" only in case and in the number of blanks,
  // and still counts as a duplicate.
  const Case cases[] = {
      {"> PHRASE   7\r\n", "Tag-Phrase already in the list: Press <ESC>"},
      {"> ;-) a wink\r\n", "Tag-Phrase can not begin with ;: Press <ESC>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Reply(c.reply);
    // Snapshots pile up across the cases; without clearing them the count of two would hold for
    // the first case only.
    f.display.shots.clear();
    f.display.PushKeys({key::kEnter, key::kEsc});
    EXPECT_FALSE(AdoptPhrase(f.state));
    EXPECT_EQ(f.display.KeysLeft(), 0u);
    EXPECT_EQ(f.phrases.PhraseCount(), 20);
    EXPECT_FALSE(f.phrases.PhrasesModified);
    ASSERT_EQ(f.display.shots.size(), 2u) << "the window, then the message";
    EXPECT_NE(LastMessage().find(c.message), std::string::npos) << LastMessage();
  }
}

TEST_F(AdoptPhraseTest, AReplyWithoutQuotedLinesSaysSo) {
  // An empty file, a '>' that does not begin its line, and quoted lines with nothing left once the
  // marks are removed.
  for (std::string_view reply : {"", "No quotes here.\r\nNor > here.\r\n", ">\r\n> ...\r\n"}) {
    SCOPED_TRACE(reply);
    Reply(reply);
    f.display.shots.clear();
    f.display.PushKeys({key::kEnter, key::kEsc});
    EXPECT_FALSE(AdoptPhrase(f.state));
    EXPECT_EQ(f.display.KeysLeft(), 0u) << "the message waits for Esc";
    ASSERT_EQ(f.display.shots.size(), 2u);
    // The text is 41 characters long; centred in 80 columns it leaves 39, so it starts at column
    // 19.
    EXPECT_EQ(LastMessage().substr(19, 41), "No quoted lines in the reply: Press <ESC>");
  }
  // The path names a file that was not written: a reply that cannot be opened gives the same
  // message as one without quotes.
  f.state.reply_path = platform::FilePath(f.dir.Path("GONE.TXT"));
  f.display.PushKey(key::kEsc);
  EXPECT_FALSE(AdoptPhrase(f.state));
  EXPECT_NE(LastMessage().find("No quoted lines in the reply"), std::string::npos);
  EXPECT_EQ(f.phrases.PhraseCount(), 20);
}

class AdoptToAFullListTest : public AdoptPhraseTest {
 protected:
  AdoptToAFullListTest() : AdoptPhraseTest(phrases::MaxPhrases) {}
};

TEST_F(AdoptToAFullListTest, SaysSoBeforeTheWindow) {
  Reply(kReply);
  f.display.PushKey(key::kEsc);
  EXPECT_FALSE(AdoptPhrase(f.state));
  // The one snapshot is the message. The reply does have quoted lines, so only the full list can
  // be the reason.
  ASSERT_EQ(f.display.shots.size(), 1u);
  EXPECT_NE(LastMessage().find("Tag-Phrase list is full: Press <ESC>"), std::string::npos)
      << LastMessage();
  EXPECT_EQ(f.phrases.PhraseCount(), phrases::MaxPhrases);
}

// In the editor: the new phrase is placed in the block and stands in the
// highlight row.
TEST_F(AdoptPhraseTest, TheEditorPlacesTheAdoptedPhrase) {
  Reply("> * Short and sweet\r\n");
  f.display.PushKeys({key::kAltA, key::kEnter, key::F(10)});
  RunEditor(f.state);
  EXPECT_TRUE(f.state.SignFlag);
  EXPECT_EQ(f.state.CurrentPhrase, 21);
  EXPECT_NE(f.block.Line(2).ToCp437String().find("Short and sweet"), std::string::npos)
      << f.block.Line(2).ToCp437String();
  EXPECT_EQ(f.Cells(14, 1, 15), "Short and sweet");
  // Attr takes the column first, while Cells above takes the row first: both look at row 14,
  // column 1.
  EXPECT_EQ(f.Attr(1, 14), test_support::kSelect);
}

TEST_F(AdoptPhraseTest, UnicodeModeTakesTheGlyphs) {
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  // The single glyph "…" stays part of the phrase, whereas three dots after the quote marks are
  // dropped.
  Reply("> … Zażółć gęślą jaźń\n>> ... Σοφία\n");
  f.display.PushKeys({key::kDown, key::kEnter});
  EXPECT_TRUE(AdoptPhrase(f.state));
  EXPECT_EQ(Phrase(21), "… Zażółć gęślą jaźń");
  // The second window opens on the last quoted line again, so Enter alone takes the other phrase;
  // a third Enter below meets it as a duplicate.
  f.display.PushKey(key::kEnter);
  EXPECT_TRUE(AdoptPhrase(f.state));
  EXPECT_EQ(Phrase(22), "Σοφία");
  f.display.PushKeys({key::kEnter, key::kEsc});
  EXPECT_FALSE(AdoptPhrase(f.state)) << "already in the list";
  EXPECT_EQ(f.phrases.PhraseCount(), 22);
}

}  // namespace
}  // namespace pelko::editor
