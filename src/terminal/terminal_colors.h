// PC text attributes as terminal colours, without curses: which colour pairs
// a terminal gets and how each attribute is drawn. Colour numbers here are
// ANSI (0 black, 1 red, 2 green, 3 yellow, 4 blue, ...), which order red and
// blue the other way round from the PC (1 blue, 4 red).
#pragma once

#include <cstdint>
#include <vector>

namespace pelko::terminal {

enum class ColorMode {
  kMonochrome,  // no colours: highlights as reverse video
  kEight,       // 8 colours, 64 pairs: bright foregrounds as bold
  kSixteen,     // 16 foreground colours, one pair per PC colour combination
};

// The mode a terminal supports, from has_colors(), COLORS and COLOR_PAIRS.
ColorMode ChooseColorMode(bool has_colors, int colors, int pairs);

// The ANSI number of a PC colour 0-15 (bits 0 and 2 exchanged, bit 3 kept).
int AnsiOfPc(int pc_color);

struct PairColors {
  int pair;
  int foreground;  // ANSI
  int background;  // ANSI
};
// Every pair the mode uses. Pair 0 cannot be redefined by init_pair: when it
// appears here it must be set as the default colours (assume_default_colors).
std::vector<PairColors> PairsOfMode(ColorMode mode);

struct CellLook {
  int pair = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};
// How a cell of the attribute is drawn in the mode.
CellLook LookOfAttribute(uint8_t attribute, ColorMode mode);

}  // namespace pelko::terminal
