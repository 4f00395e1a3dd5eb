/*
 * Runs the whole editor unattended over small phrase lists and checks which phrase ends up in the
 * block. The fixture's fixed random value decides which phrase is tried after the first, so each
 * outcome is repeatable. Sign flag, warnings and key waits are read from the fixture after the
 * run.
 */
#include "editor/unattended_phrase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_test_fixture.h"
#include "editor/run_editor.h"

namespace pelko::editor {
namespace {

using test_support::EditorFixture;
using test_support::EditorSetup;

// 40 times "word " makes 200 characters, more than the border takes.
const std::string kTooLarge = [] {
  std::string words;
  for (int i = 0; i < 40; ++i) words += "word ";
  return words;
}();
// One such line is expected even when phrase 2 is too large as well: the replacements tried add no
// warning of their own.
const std::string kWarning = "tag-phrase 1: WARNING! This Tag-Phrase is too large for the borders";

// Block lines count from 1. A part of a line is enough, since the phrase stands among border
// characters.
bool BlockHolds(const EditorFixture& f, const std::string& text) {
  for (int i = 1; i <= f.block.LineCount; ++i) {
    if (f.block.Line(i).ToCp437String().find(text) != std::string::npos) return true;
  }
  return false;
}

// Option A without a terminal: the run never waits for a key, whatever the
// phrases; the random pick draws the phrase tried after a too-large one.
TEST(UnattendedPhraseTest, ATooLargePhraseGivesWayToOneThatFits) {
  const struct Case {
    const char* what;
    std::vector<std::string> phrases;
    // With phrases 2 and 3 left to draw from, 0 picks phrase 2 and 1 picks phrase 3.
    uint16_t random_value;
    bool signs;
    std::string signed_text;
    std::vector<std::string> warnings;
  } kCases[] = {
      {"the current phrase fits", {"Small A", kTooLarge}, 0, true, "Small A", {}},
      {"drawn first: phrase 2", {kTooLarge, "Small A", "Small B"}, 0, true, "Small A", {kWarning}},
      {"drawn first: phrase 3", {kTooLarge, "Small A", "Small B"}, 1, true, "Small B", {kWarning}},
      {"past another too-large one",
       {kTooLarge, kTooLarge, "Small B"},
       1,
       true,
       "Small B",
       {kWarning}},
      {"none fits",
       {kTooLarge, kTooLarge},
       0,
       false,
       "",
       {kWarning, "no tag-phrase fits the border: nothing was signed"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The list starts empty, so the case's phrases get the numbers from 1 and the stored phrase is
    // its first.
    EditorFixture f(EditorSetup{.phrases = 0, .stored_phrase = 1});
    for (const std::string& phrase : c.phrases)
      phrases::AppendPhrase(f.phrases, phrase, f.state.mode());
    f.state.AutoMode = true;
    f.state.unattended = true;
    f.random_value = c.random_value;
    RunEditor(f.state);
    EXPECT_EQ(f.display.KeyWaits(), 0);
    EXPECT_EQ(f.state.SignFlag, c.signs);
    EXPECT_EQ(f.state.warnings, c.warnings);
    if (c.signs) {
      EXPECT_TRUE(BlockHolds(f, c.signed_text));
    } else {
      EXPECT_EQ(f.state.CurrentPhrase, 1) << "the record keeps its phrase";
    }
  }
}

}  // namespace
}  // namespace pelko::editor
