/*
 * Checks how PC attributes become colour pairs and cell looks through plain function calls, so no
 * terminal is opened. The two colour modes share one helper, which takes the pair number from
 * LookOfAttribute, finds it in PairsOfMode and compares the colours there with those the attribute
 * asks for. Monochrome has no pairs, so its looks are compared field by field.
 */
#include "terminal/terminal_colors.h"

#include <gtest/gtest.h>

#include <set>

namespace pelko::terminal {
namespace {

TEST(TerminalColorsTest, ModeFollowsWhatTheTerminalHas) {
  struct Case {
    bool has_colors;
    int colors, pairs;
    ColorMode mode;
  };
  // Sixteen colours need 1 + 128 = 129 pairs: 256 are enough, while 64 fall back to kEight. 63 is
  // one pair short of the 8 * 8 that kEight needs.
  const Case cases[] = {
      {true, 256, 65536, ColorMode::kSixteen},  // xterm-256color
      {true, 256, 32767, ColorMode::kSixteen},
      {true, 16, 256, ColorMode::kSixteen},  // xterm-16color
      {true, 8, 64, ColorMode::kEight},      // screen, linux
      {true, 16, 64, ColorMode::kEight},     // 16 colours but too few pairs
      {true, 8, 63, ColorMode::kMonochrome},
      {false, 0, 0, ColorMode::kMonochrome},  // vt100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colors " << c.colors << " pairs " << c.pairs);
    EXPECT_EQ(ChooseColorMode(c.has_colors, c.colors, c.pairs), c.mode);
  }
}

TEST(TerminalColorsTest, RedAndBlueExchangeBetweenPcAndAnsi) {
  // Indexed by PC number: 3 has bits 0 and 1, and bit 0 moving to bit 2 gives 6; 11 also keeps bit
  // 3 and gives 14.
  const int ansi_of_pc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(AnsiOfPc(pc), ansi_of_pc[pc]);
  }
}

// Every attribute of a mode lands on a defined pair with the right colours.
void ExpectPairsCoverAttributes(ColorMode mode, int bright_offset) {
  std::vector<PairColors> pairs = PairsOfMode(mode);
  std::set<int> numbers;
  for (const PairColors& p : pairs) numbers.insert(p.pair);
  EXPECT_EQ(numbers.size(), pairs.size()) << "a pair is defined twice";
  for (int attribute = 0; attribute < 256; ++attribute) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << attribute);
    CellLook look = LookOfAttribute(static_cast<uint8_t>(attribute), mode);
    // Searched by number because position and pair differ: in kEight the first entry has pair 7
    // and the eighth has pair 0.
    auto found = std::find_if(pairs.begin(), pairs.end(),
                              [&](const PairColors& p) { return p.pair == look.pair; });
    ASSERT_NE(found, pairs.end());
    int foreground = attribute & 0x0F;
    // For 0x1E the low foreground bits give ANSI 3; the sixteen-colour offset makes it 11, while
    // kEight keeps 3 and leaves the bright bit to bold.
    int expected_foreground = AnsiOfPc(foreground & 7) + (foreground & 8 ? bright_offset : 0);
    EXPECT_EQ(found->foreground, expected_foreground);
    EXPECT_EQ(found->background, AnsiOfPc(attribute >> 4 & 7));
    EXPECT_EQ(look.blink, (attribute & 0x80) != 0);
    EXPECT_FALSE(look.reverse);
  }
}

TEST(TerminalColorsTest, SixteenColoursGiveBrightForegroundsTheirOwnColour) {
  ExpectPairsCoverAttributes(ColorMode::kSixteen, 8);
  std::vector<PairColors> pairs = PairsOfMode(ColorMode::kSixteen);
  EXPECT_EQ(pairs.size(), 128u);
  for (const PairColors& p : pairs) EXPECT_GE(p.pair, 1) << "pair 0 is the terminal's default";
  EXPECT_FALSE(LookOfAttribute(0x1F, ColorMode::kSixteen).bold);
}

TEST(TerminalColorsTest, EightColoursUseSixtyFourPairsAndBoldForBright) {
  ExpectPairsCoverAttributes(ColorMode::kEight, 0);
  for (const PairColors& p : PairsOfMode(ColorMode::kEight)) {
    EXPECT_GE(p.pair, 0);
    EXPECT_LT(p.pair, 64) << "a pair beyond 63 shows black on black";
  }
  // Light grey on black, the commonest, is the default pair.
  EXPECT_EQ(LookOfAttribute(0x07, ColorMode::kEight).pair, 0);
  EXPECT_TRUE(LookOfAttribute(0x1E, ColorMode::kEight).bold);
  EXPECT_TRUE(LookOfAttribute(0x08, ColorMode::kEight).bold);  // dark grey
  EXPECT_FALSE(LookOfAttribute(0x17, ColorMode::kEight).bold);
}

TEST(TerminalColorsTest, MonochromeShowsHighlightsReversed) {
  struct Case {
    uint8_t attribute;
    bool reverse, bold, blink;
  };
  // Reverse compares lightness ranks, a bright foreground counting 8 more: 0x30 has 5 against 0
  // and is reversed, 0x1F has 1 against 7 + 8 = 15 and is not.
  const Case cases[] = {
      {0x07, false, false, false},  // plain text
      {0x70, true, false, false},   // black on light grey: the usual highlight
      {0x30, true, false, false},   // black on cyan
      {0x1F, false, true, false},   // white on blue: text, bright
      {0x4E, false, true, false},   // yellow on red
      {0x08, false, false, false},  // shadow: dark grey stays dim
      {0x8F, false, true, true},    // blinking white
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attribute});
    CellLook look = LookOfAttribute(c.attribute, ColorMode::kMonochrome);
    EXPECT_EQ(look.pair, 0);
    EXPECT_EQ(look.reverse, c.reverse);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.blink, c.blink);
  }
  EXPECT_TRUE(PairsOfMode(ColorMode::kMonochrome).empty());
}

}  // namespace
}  // namespace pelko::terminal
