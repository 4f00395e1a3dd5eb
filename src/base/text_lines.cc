#include "base/text_lines.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/glyph_text.h"

namespace pelko {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TextLineSplitter::TextLineSplitter(std::string_view text)
    : text_(text), position_(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

std::optional<TextLine> TextLineSplitter::Next() {
  if (position_ >= text_.size()) return std::nullopt;
  const char* const begin = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;
  // The next LF is looked for again only once passed, so a file of lone
  // CRs is not searched to its end for every line.
  if (next_lf_ == std::string_view::npos || next_lf_ < position_) {
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', rest));
    next_lf_ = lf != nullptr ? static_cast<std::size_t>(lf - text_.data()) : text_.size();
  }
  const std::size_t to_lf = next_lf_ - position_;
  const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', to_lf));
  const std::size_t length = cr != nullptr ? static_cast<std::size_t>(cr - begin) : to_lf;

  std::size_t end_size = 0;
  if (length < rest) {
    end_size = begin[length] == '\r' && length + 1 < rest && begin[length + 1] == '\n' ? 2 : 1;
  }
  position_ += length + end_size;
  return TextLine{std::string_view(begin, length), std::string_view(begin + length, end_size)};
}

std::string_view FileLineEnd(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') return "\n";
  return text.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

void AppendTextLineGlyphs(std::vector<Glyph>& out, std::string_view line,
                          const TextLineOptions& options) {
  const std::vector<Glyph> glyphs = SplitGlyphs(line, InvalidByte::kCp437);
  std::size_t columns = 0;
  std::size_t count = 0;
  // False, and nothing put, when the glyph does not fit the limits.
  auto put = [&](const Glyph& g) {
    const auto width = static_cast<std::size_t>(g.Width());
    if (count >= options.max_glyphs || width > options.max_columns - columns) return false;
    out.push_back(g);
    if (options.continuations && g.IsWide()) out.push_back(Glyph::Continuation());
    columns += width;
    ++count;
    return true;
  };
  for (const Glyph& g : glyphs) {
    if (!g.IsControl()) {
      if (!put(g)) return;
      continue;
    }
    if (g.CodePoint() != U'\t') continue;  // other control characters are dropped
    const std::size_t blanks = options.tabs == TabStops::kOneBlank ? 1 : 8 - columns % 8;
    for (std::size_t i = 0; i < blanks; ++i) {
      if (!put(Glyph::Blank())) return;
    }
  }
}

std::vector<Glyph> DecodeTextLine(std::string_view line, const TextLineOptions& options) {
  std::vector<Glyph> glyphs;
  AppendTextLineGlyphs(glyphs, line, options);
  return glyphs;
}

std::vector<std::vector<Glyph>> ReadTextLines(std::string_view text,
                                              const TextLineOptions& options) {
  std::vector<std::vector<Glyph>> lines;
  TextLineSplitter splitter(text);
  while (lines.size() < options.max_lines) {
    const std::optional<TextLine> line = splitter.Next();
    if (!line) break;
    lines.push_back(DecodeTextLine(line->text, options));
  }
  return lines;
}

}  // namespace pelko
