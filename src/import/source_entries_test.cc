/*
 * Checks how the raw bytes of a source become entries. FormatOf picks the format, and
 * SourceEntries then splits the bytes into lines, cleans them and joins or filters them by that
 * format. The table passes the format itself, so its cases do not depend on FormatOf. The later
 * tests call the line and join helpers directly and check the bounded reading of very long lines.
 */
#include "import/source_entries.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace pelko::importer {
namespace {

using Entries = std::vector<std::string>;

TEST(SourceEntriesTest, AFortuneFileIsToldByItsSeparatorsOrItsIndex) {
  EXPECT_EQ(FormatOf("One\n%\nTwo\n%\n", false), SourceFormat::kFortune);
  EXPECT_EQ(FormatOf("One\r\n%\r\nTwo", false), SourceFormat::kFortune);
  EXPECT_EQ(FormatOf("One\rTwo\r%\r", false), SourceFormat::kFortune);
  // The index settles the format before any line is looked at, so a single entry without a
  // separator is still a fortune.
  EXPECT_EQ(FormatOf("One entry only\n", true), SourceFormat::kFortune);
  EXPECT_EQ(FormatOf("One\nTwo\n", false), SourceFormat::kPhraseList);
  // The "%" must be the whole line: text before or after it, even one blank, makes it ordinary
  // text.
  EXPECT_EQ(FormatOf("100 %\n% off\n %\n", false), SourceFormat::kPhraseList);
  EXPECT_EQ(FormatOf("", false), SourceFormat::kPhraseList);
}

TEST(SourceEntriesTest, TheRulesOfAnEntry) {
  struct Case {
    const char* what;
    SourceFormat format;
    std::string_view bytes;
    Entries entries;
  };
  // In the overstrike case, "*__" loses both underscores to the two backspaces, and "UN*lucky"
  // follows the "*" that is left. Of an escape sequence only the control byte goes, so "[0m"
  // stays. In the last case 0xE0 before a blank is not UTF-8 and reads as the code page 437 alpha;
  // the literal is split after \x9C because the escape would otherwise take in the digit 5.
  const Case cases[] = {
      {"lines joined with one blank",
       SourceFormat::kFortune,
       "A long-forgotten loved one\nwill appear soon.\n%\n",
       {"A long-forgotten loved one will appear soon."}},
      {"runs of blanks and tabs made one, none at the ends",
       SourceFormat::kFortune,
       "  Spaced \t out  \n\t\t-- Someone\n%\n",
       {"Spaced out -- Someone"}},
      {"blank lines inside an entry", SourceFormat::kFortune, "One\n\nTwo\n%\n", {"One Two"}},
      {"empty entries left out", SourceFormat::kFortune, "%\n \t\n%\nOne\n%\n%\n", {"One"}},
      {"a last entry without its separator", SourceFormat::kFortune, "One\n%\nTwo", {"One", "Two"}},
      {"CR LF", SourceFormat::kFortune, "One\r\nmore\r\n%\r\nTwo\r\n%\r\n", {"One more", "Two"}},
      {"a lone CR", SourceFormat::kFortune, "One\rmore\r%\rTwo\r", {"One more", "Two"}},
      {"a byte-order mark", SourceFormat::kFortune, "\xEF\xBB\xBFOne\n%\n", {"One"}},
      {"a byte-order mark after a tab where sources were joined",
       SourceFormat::kFortune,
       "One\n%\n\t\xEF\xBB\xBF\tTwo\tthree\n%\n",
       {"One", "Two three"}},
      {"a fortune keeps its semicolon and marks",
       SourceFormat::kFortune,
       "; not a comment here\n%\n* starred\n%\n",
       {"; not a comment here", "* starred"}},
      {"overstrikes as they print",
       SourceFormat::kFortune,
       "*__\b\bUN*lucky\n%\nfl'\bechettes\n",
       {"*UN*lucky", "flechettes"}},
      {"invalid bytes as CP437",
       SourceFormat::kFortune,
       "caf\x82 \x84rger\n%\n",
       {"caf\xC3\xA9 \xC3\xA4rger"}},
      {"NFC", SourceFormat::kFortune, "cafe\xCC\x81\n%\n", {"caf\xC3\xA9"}},
      {"other controls dropped", SourceFormat::kFortune, "be\x07ll\x1B[0m\n%\n", {"bell[0m"}},
      {"a list: one entry a line",
       SourceFormat::kPhraseList,
       "One\nTwo  words\n\nThree\n",
       {"One", "Two words", "Three"}},
      {"a list's comments and blank lines",
       SourceFormat::kPhraseList,
       "; comment\n  ;indented comment\n \t \nOne\n",
       {"One"}},
      {"a list's tag-line marks",
       SourceFormat::kPhraseList,
       "... Dots\n...Tight dots\n* Star\n  *  Spaced star\n**Double\n. One dot\n",
       {"Dots", "Tight dots", "Star", "Spaced star", "*Double", ". One dot"}},
      {"a mark alone is nothing", SourceFormat::kPhraseList, "...\n* \nOne\n", {"One"}},
      {"a list in CP437 with CR LF",
       SourceFormat::kPhraseList,
       "\xEF\xBB\xBF\x9C"
       "5 \xE0 la carte\r\nNext\rLast",
       {"\xC2\xA3"
        "5 \xCE\xB1 la carte",
        "Next", "Last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SourceEntries(c.bytes, c.format), c.entries);
  }
}

TEST(SourceEntriesTest, AWideLineOfAnyCharacters) {
  // A line's text keeps its outer blanks, each tab made one; they are trimmed only when an entry
  // is joined.
  EXPECT_EQ(SourceLineText("\tZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\t"), " Zażółć ");
  // A backspace with nothing before it is dropped.
  EXPECT_EQ(SourceLineText("\b\bx"), "x");
  // Valid UTF-8 and the glyph by glyph reading agree: NFC, controls out.
  EXPECT_EQ(SourceLineText("Cafe\xCC\x81 \xCE\xA3"), "Caf\xC3\xA9 \xCE\xA3");
  // The C1 control (0xC2 0x85) forces the glyph by glyph reading, which also turns the stray byte
  // 0x82 into é.
  EXPECT_EQ(SourceLineText("Cafe\xCC\x81\xC2\x85 \xCE\xA3\x82"), "Caf\xC3\xA9 \xCE\xA3\xC3\xA9");
  // The line of one blank adds nothing: the joined blanks between "a" and "b" collapse into one.
  EXPECT_EQ(JoinEntryLines({"  a ", " ", "b  "}), "a b");
  EXPECT_EQ(JoinEntryLines({}), "");
}

// A line far longer than any phrase is read only until it is too long to be
// one; a long line of blanks around a short text is still that text.
TEST(SourceEntriesTest, ALineFarTooLongIsDecodedOnlyUntilItCannotBeAPhrase) {
  const std::string wide = std::string(1 << 20, 'x') + "\xC3\xA9";
  // The first piece of 4096 bytes already keeps more glyphs than a phrase can have, so the reading
  // ends there and the final é is never reached.
  const std::string text = SourceLineText(wide);
  // What is kept must stay over the limit, or a cut line would pass as a phrase that fits.
  EXPECT_GT(text.size(), 255u);
  EXPECT_LT(text.size(), 8192u);
  EXPECT_EQ(text.find_first_not_of('x'), std::string::npos);
  // Each piece of 4096 blanks is collapsed to one before the length is checked. Without that order
  // the reading would stop in the first piece and lose "Short", which comes after 20000 blanks.
  const std::vector<std::string> entries =
      SourceEntries(std::string(20000, ' ') + "Short\t" + std::string(20000, '\t') + "text\n",
                    SourceFormat::kPhraseList);
  EXPECT_EQ(entries, std::vector<std::string>{"Short text"});
}

}  // namespace
}  // namespace pelko::importer
