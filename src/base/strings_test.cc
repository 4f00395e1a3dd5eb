/*
 * Holds the string helpers to their results at the edges: first and last letters, empty texts, the
 * largest counts. The paths that take eight or sixteen bytes at once run only on longer texts, so
 * two tests sweep many lengths and places and compare with an answer worked out in a plainer way.
 * Each test stands alone.
 */
#include "base/strings.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace pelko {
namespace {

// '{' and '`' are the codes right after 'z' and right before 'a', so a range test off by one would
// change them.
TEST(StringsTest, UpcaseChangesOnlyTheLettersAToZ) {
  ShortString<255> text("azA0\x82\x84{`");
  UpcaseString(text);
  EXPECT_EQ(text.view(), "AZA0\x82\x84{`");
}

TEST(StringsTest, UpcaseLeavesCodesAbove127Alone) {
  for (int c = 128; c < 256; ++c) {
    EXPECT_EQ(UpcaseChar(static_cast<uint8_t>(c)), c) << "code " << c;
  }
}

TEST(StringsTest, UpcasedCopyLeavesTheArgument) {
  const ShortString<255> text("Mixed case");
  EXPECT_EQ(UpcasedCopy(text).view(), "MIXED CASE");
  EXPECT_EQ(text.view(), "Mixed case");
  EXPECT_TRUE(UpcasedCopy(ShortString<255>()).empty());
}

TEST(StringsTest, Spaces) {
  EXPECT_TRUE(Spaces(0).empty());
  EXPECT_EQ(Spaces(3).view(), "   ");
  // 255 is the largest count a uint8_t holds and fills the string to its capacity.
  EXPECT_EQ(Spaces(255).str(), std::string(255, ' '));
}

TEST(StringsTest, TwoDigits) {
  struct Case {
    uint8_t n;
    const char* digits;
  };
  for (const Case& c : {Case{0, "00"}, Case{7, "07"}, Case{9, "09"}, Case{10, "10"}, Case{60, "60"},
                        Case{80, "80"}, Case{99, "99"}}) {
    EXPECT_EQ(TwoDigits(c.n).view(), c.digits) << "n = " << int{c.n};
  }
}

TEST(StringsTest, CollapseBlanksLeavesOneBlankBetweenWordsAndNoneAtTheEnds) {
  // Each of these is shorter than 17 bytes, so CollapseInto takes them byte by byte even with
  // SSE2; the random texts below reach its sixteen-byte step.
  const struct {
    std::string_view text, collapsed;
  } cases[] = {
      {"", ""},
      {" \t ", ""},
      {"one", "one"},
      {"  one  ", "one"},
      {"one\t \ttwo", "one two"},
      {"a b  c\t", "a b c"},
      {"\xff\xff x", "\xff\xff x"},
  };
  for (const auto& c : cases) EXPECT_EQ(CollapseBlanks(c.text), c.collapsed) << c.text;
}

// The collapse copies long stretches without a change whole: random texts
// of words, single and doubled blanks and tabs, in place and not, against
// the words split and joined again.
TEST(StringsTest, CollapseBlanksOfRandomTextsIsTheWordsJoinedByOneBlank) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int size = static_cast<int>(random() % 120);
    for (int i = 0; i < size; ++i) {
      const unsigned pick = random() % 12;
      // Pick 0 gives a tab, 1 and 2 a blank, 3 to 11 the letters d to l.
      text += pick == 0 ? '\t' : pick < 3 ? ' ' : static_cast<char>('a' + pick);
    }
    std::string expected;
    std::istringstream words(text);
    for (std::string word; words >> word;) expected += (expected.empty() ? "" : " ") + word;
    ASSERT_EQ(CollapseBlanks(text), expected) << text;
    std::string in_place = text;
    CollapseBlanksInPlace(in_place);
    ASSERT_EQ(in_place, expected) << text;
  }
}

// Both go eight bytes at a time: every ASCII character at every place of
// texts of 0 to 19 bytes, and one byte of 128 or more at each place.
TEST(StringsTest, AsciiTextIsToldAndLoweredWhereverItsBytesFall) {
  for (std::size_t size = 0; size < 20; ++size) {
    for (int c = 0; c < 128; ++c) {
      std::string text(size, 'Q');
      std::string lowered(size, 'q');
      if (size > 0) {
        // The place moves with the character: at size 19, 'A' (65) goes to 65 % 19 = 8, the first
        // byte of the second word.
        text[c % size] = static_cast<char>(c);
        lowered[c % size] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c);
      }
      EXPECT_TRUE(IsAsciiText(text)) << size << " " << c;
      EXPECT_EQ(LowercasedAscii(text), lowered) << size << " " << c;
    }
    for (std::size_t at = 0; at < size; ++at) {
      std::string text(size, 'a');
      text[at] = '\x80';
      EXPECT_FALSE(IsAsciiText(text)) << size << " " << at;
    }
  }
}

}  // namespace
}  // namespace pelko
