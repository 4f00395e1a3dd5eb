/*
 * Checks when two phrases count as the same, first by comparing the keys of text pairs in both
 * modes, then through HoldsPhrase on a list filled by AppendPhrase. The table holds pairs that
 * must stay apart as well as pairs that must match, and the checks after it fix exact keys.
 */
#include "phrases/phrase_duplicates.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "phrases/phrase_list.h"

namespace pelko::phrases {
namespace {

using config::TextMode;

TEST(DuplicateKeyTest, CaseAndRunsOfBlanksDoNotCount) {
  struct Case {
    TextMode mode;
    std::string_view a;
    std::string_view b;
    bool same;
  };
  // In CP437, hex 82 is é, 90 is É and 8A is è: the first two share a key and the third does not,
  // since folding drops case but keeps accents.
  const Case cases[] = {
      {TextMode::kPc, "Never trust a computer", "NEVER TRUST A COMPUTER", true},
      {TextMode::kPc, "Never  trust a\tcomputer", "never trust a computer", true},
      {TextMode::kPc, " Never trust a computer  ", "Never trust a computer", true},
      {TextMode::kPc, "Nevertrust", "Never trust", false},
      {TextMode::kPc, "Never trust.", "Never trust", false},
      // PC mode folds CP437's letters beyond a to z too, as Unicode mode folds them.
      {TextMode::kPc, "caf\x82", "CAF\x82", true},
      {TextMode::kPc, "caf\x82", "CAF\x90", true},
      {TextMode::kPc, "\x84rger \x94l", "\x8ERGER  \x99L", true},
      {TextMode::kPc, "caf\x82", "caf\x8A", false},
      {TextMode::kUnicode, "Zażółć gęślą jaźń", "ZAŻÓŁĆ  GĘŚLĄ JAŹŃ", true},
      {TextMode::kUnicode, "Σοφία", "ΣΟΦΊΑ", true},
      {TextMode::kUnicode, "Привет, мир", "ПРИВЕТ,\tМИР ", true},
      {TextMode::kUnicode, "Привет, мир", "Привет, мир!", false},
      {TextMode::kUnicode, "caf\xC3\xA9", "CAFE\xCC\x81", true},  // NFC first
      {TextMode::kUnicode, "Zażółć", "Zazolc", false},
      // A byte that is not UTF-8 reads as its CP437 character.
      {TextMode::kUnicode, "caf\x82", "CAFÉ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + std::string(c.b));
    EXPECT_EQ(DuplicateKey(c.mode, c.a) == DuplicateKey(c.mode, c.b), c.same);
  }
  EXPECT_EQ(DuplicateKey(TextMode::kPc, "  a \t b  "), "a b");
  // ASCII folds a to z only, in both modes, its other characters kept.
  std::string ascii;
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  std::string folded = ascii;
  // ASCII capitals lie 32 below their small letters: A, 65, becomes a, 97.
  for (char& c : folded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  EXPECT_EQ(SearchKey(TextMode::kUnicode, ascii), folded);
  // The added É takes the whole text off SearchKey's ASCII shortcut, so this checks that full case
  // folding treats the ASCII part alike; C3 89 becomes C3 A9, é.
  EXPECT_EQ(SearchKey(TextMode::kUnicode, ascii + "\xC3\x89"), folded + "\xC3\xA9");
  EXPECT_EQ(DuplicateKey(TextMode::kPc, " \t "), "");
}

TEST(HoldsPhraseTest, LooksAtEveryPhraseOfTheList) {
  TagPhraseList phrases;
  EXPECT_FALSE(HoldsPhrase(phrases, "anything", TextMode::kPc));
  for (std::string_view text : {"First one", "Second  one", "Third one"}) {
    ASSERT_TRUE(AppendPhrase(phrases, text, TextMode::kPc));
  }
  EXPECT_TRUE(HoldsPhrase(phrases, "first ONE", TextMode::kPc));
  // The list keeps two blanks here; the match works because both keys have them collapsed to one.
  EXPECT_TRUE(HoldsPhrase(phrases, "second one", TextMode::kPc));
  EXPECT_TRUE(HoldsPhrase(phrases, "THIRD one ", TextMode::kPc));
  EXPECT_FALSE(HoldsPhrase(phrases, "Fourth one", TextMode::kPc));
  // Whole keys are compared, so a word found in each of the phrases still matches none.
  EXPECT_FALSE(HoldsPhrase(phrases, "one", TextMode::kPc));
}

}  // namespace
}  // namespace pelko::phrases
