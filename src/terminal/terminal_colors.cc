#include "terminal/terminal_colors.h"

namespace pelko::terminal {

namespace {

constexpr int kSixteenPairs = 1 + 128;  // pair 0 stays the terminal's default

// In 8-colour mode pair k would be background * 8 + foreground, but pair 0 is
// fixed to the default colours; the most common attribute, light grey on
// black, takes pair 0 and its number 7 goes to black on black.
constexpr int kDefaultCombination = 7;  // ANSI foreground 7 on background 0

int EightPair(int ansi_foreground, int ansi_background) {
  int k = ansi_background * 8 + ansi_foreground;
  if (k == kDefaultCombination) return 0;
  if (k == 0) return kDefaultCombination;
  return k;
}

// Lightness of PC colours 0-7, darkest first, for telling which of two colours
// a monochrome terminal should show as the light one.
int Lightness(int pc_color) {
  constexpr int kRank[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  return kRank[pc_color & 7];
}

}  // namespace

ColorMode ChooseColorMode(bool has_colors, int colors, int pairs) {
  if (!has_colors || colors < 8 || pairs < 64) return ColorMode::kMonochrome;
  if (colors >= 16 && pairs >= kSixteenPairs) return ColorMode::kSixteen;
  return ColorMode::kEight;
}

int AnsiOfPc(int pc_color) {
  return (pc_color & 0x0A) | (pc_color & 1) << 2 | (pc_color & 4) >> 2;
}

std::vector<PairColors> PairsOfMode(ColorMode mode) {
  std::vector<PairColors> pairs;
  if (mode == ColorMode::kSixteen) {
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        pairs.push_back(
            {1 + (background << 4 | foreground), AnsiOfPc(foreground), AnsiOfPc(background)});
      }
    }
  } else if (mode == ColorMode::kEight) {
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 8; ++foreground) {
        pairs.push_back({EightPair(foreground, background), foreground, background});
      }
    }
  }
  return pairs;
}

CellLook LookOfAttribute(uint8_t attribute, ColorMode mode) {
  int foreground = attribute & 0x0F;
  int background = attribute >> 4 & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case ColorMode::kSixteen:
      look.pair = 1 + (background << 4 | foreground);
      break;
    case ColorMode::kEight:
      look.pair = EightPair(AnsiOfPc(foreground & 7), AnsiOfPc(background));
      look.bold = (foreground & 8) != 0;
      break;
    case ColorMode::kMonochrome:
      // Dark grey is the dim colour of shadows: never bold.
      look.reverse = Lightness(background) > Lightness(foreground) + (foreground & 8);
      look.bold = !look.reverse && (foreground & 8) != 0 && foreground != 8;
      break;
  }
  return look;
}

}  // namespace pelko::terminal
