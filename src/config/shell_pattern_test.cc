/*
 * Checks ShellPatternMatch in two ways: a table of patterns and texts, each with its letter case
 * and expected answer, and patterns full of stars that only a matcher with bounded retries gets
 * through. The table covers whole-text matching, sets, escapes and bytes outside ASCII. A new rule
 * of the pattern language needs a row that matches and one that does not.
 */
#include "config/shell_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace pelko::config {
namespace {

TEST(ShellPatternTest, MatchesAsTheShellDoes) {
  struct Case {
    const char* pattern;
    const char* text;
    LetterCase letters;
    bool matches;
  };
  constexpr LetterCase kExact = LetterCase::kExact;
  constexpr LetterCase kBlind = LetterCase::kBlind;
  // In "[]]" the first ']' is a member because it stands first, and the second closes the set. In
  // "[a-]" the '-' has no upper end before the ']', so it is a plain member. With kBlind the ends
  // of a range are folded as well: "[A-C]" becomes a to c, which holds 'b'.
  const Case cases[] = {
      {"*", "", kExact, true},
      {"*", "anything", kExact, true},
      {"*@work.example", "boss@work.example", kExact, true},
      {"*@work.example", "boss@work.example.org", kExact, false},
      {"*@work.example", "boss@WORK.Example", kExact, false},
      {"*@work.example", "boss@WORK.Example", kBlind, true},
      {"comp.lang.*", "comp.lang.c", kExact, true},
      {"comp.lang.*", "comp.lang", kExact, false},
      {"comp.lang.?", "comp.lang.c", kExact, true},
      {"comp.lang.?", "comp.lang.cc", kExact, false},
      {"de.[a-c]*", "de.comp.misc", kExact, true},
      {"de.[!a-c]*", "de.comp.misc", kExact, false},
      {"de.[^a-c]*", "de.test", kExact, true},
      {"[A-C]x", "bx", kBlind, true},
      {"[A-C]x", "bx", kExact, false},
      {"[]]", "]", kExact, true},
      {"[!]]", "a", kExact, true},
      {"[a-]", "-", kExact, true},
      {"[", "[", kExact, true},  // an open set stands for itself
      {"a[b", "a[b", kExact, true},
      {"\\*", "*", kExact, true},
      {"\\*", "x", kExact, false},
      {"*\\?", "why?", kExact, true},
      {"a*b*c", "aXbYc", kExact, true},
      {"a*b*c", "aXbY", kExact, false},
      {"*ä*", "Mäkelä", kExact, true},                    // UTF-8 bytes against bytes
      {"M?kel?", "M\xc3\xa4kel\xc3\xa4", kExact, false},  // '?' is one byte
      {"", "", kExact, true},
      {"", "x", kExact, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShellPatternMatch(c.pattern, c.text, c.letters), c.matches)
        << "pattern '" << c.pattern << "' text '" << c.text << "'";
  }
}

TEST(ShellPatternTest, ManyStarsDoNotTakeLong) {
  // A backtracking matcher tries every split of these: exponential.
  const std::string pattern = std::string(30, '*') + "b";
  // No 'b' occurs in the text, so the last star has to be retried up to the end before the answer
  // is false. No time is measured; a matcher that is too slow shows by not finishing.
  const std::string text(5000, 'a');
  EXPECT_FALSE(ShellPatternMatch(pattern, text));
  EXPECT_FALSE(ShellPatternMatch("*a*a*a*a*a*a*a*a*a*a*b", text));
}

}  // namespace
}  // namespace pelko::config
