#include "sig/char_set.h"

#include <algorithm>

#include "sig/tag_line.h"

namespace pelko::sig {

bool IsExtendedGlyph(const Glyph& g) {
  if (g.IsContinuation()) return false;
  const int c = Cp437Byte(g);
  return c < 0 || c >= 128;
}

void RedrawBorderSet(SigBlock& block, const config::ConfigRecord& record, uint8_t char_set,
                     bool tag_line_shown, const ShowMessageFn& show_message) {
  auto role = [&](int k) { return Cp437TextGlyph(config::BorderChar(record, char_set, k)); };
  const int width = block.LineWidth;
  // Writes only inside the line: a divider beyond LineWidth stays outside.
  auto put = [&](int line, int position, const Glyph& g) {
    if (line >= 1 && line <= kSigSlots && position >= 1 && position <= width) {
      block.Line(line).Put(static_cast<std::size_t>(position - 1), g);
    }
  };

  int b = block.LineCount;
  if (tag_line_shown && b >= 1) {
    block.Line(b) = TagLineText(record, char_set, block.LineWidth);
    b -= 1;
  }
  if (b < 1) return;

  for (int p = 2; p <= width - 1; ++p) {
    put(1, p, role(config::role::kTopEdge));
    put(b, p, role(config::role::kBottomEdge));
  }
  put(1, 1, role(config::role::kTopLeft));
  put(1, width, role(config::role::kTopRight));
  put(1, block.DividerColumn, role(config::role::kTopJunction));
  put(b, block.DividerColumn, role(config::role::kBottomJunction));
  put(b, 1, role(config::role::kBottomLeft));
  put(b, width, role(config::role::kBottomRight));

  bool warning = false;
  for (int r = 2; r <= b - 1; ++r) {
    if (char_set == config::kSevenBitSet) {
      const SigLine& line = block.Line(r);
      const int last = std::min<int>(block.DividerColumn - 1, static_cast<int>(line.size()));
      for (int p = 2; p <= last; ++p) {
        if (IsExtendedGlyph(line[static_cast<std::size_t>(p - 1)])) warning = true;
      }
    }
    put(r, 1, role(config::role::kLeftEdge));
    put(r, block.DividerColumn, role(config::role::kDivider));
    put(r, width, role(config::role::kRightEdge));
  }
  if (warning && show_message) show_message(kSigExtendedMessage);
}

}  // namespace pelko::sig
