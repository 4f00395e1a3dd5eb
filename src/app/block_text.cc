#include "app/block_text.h"

#include "base/glyph_string.h"

namespace pelko::app {

void AppendBlockLine(std::string& out, std::span<const Glyph> line, config::TextMode mode) {
  if (mode == config::TextMode::kPc) {
    for (const Glyph& g : line) {
      if (g.IsContinuation()) continue;
      const int code = Cp437Byte(g);
      out += code >= 0 ? static_cast<char>(code) : '?';
    }
    return;
  }
  const std::size_t start = out.size();
  for (const Glyph& g : line) g.AppendTo(out);
  // By the byte, since a cluster may end with a blank too (a prefixed mark
  // joins the blank after it); a blank byte is never part of a longer character.
  while (out.size() > start && out.back() == ' ') out.pop_back();
}

std::string SignOffText(config::TextMode mode, std::string_view reply_end, bool cut_line,
                        std::span<const std::span<const Glyph>> lines) {
  const SignOffEnds ends = ChooseSignOffEnds(mode, reply_end);
  std::string text(ends.mend);
  if (cut_line) {
    text += CutLine(mode);
    text += ends.line_end;
  }
  for (std::span<const Glyph> line : lines) {
    AppendBlockLine(text, line, mode);
    text += ends.line_end;
  }
  return text;
}

}  // namespace pelko::app
