/*
 * Cuts text into lines and turns a line's bytes into glyphs within limits. TextLineSplitter works
 * on a whole buffer and hands out views into it, while TextLineStream gathers each line in its own
 * buffer, since a line may span pieces. Decoding is a separate step: AppendTextLineGlyphs sends
 * plain ASCII straight to a LineFill and the rest through the cluster splitter first, and LineFill
 * alone decides when the line is full.
 */
#include "base/text_lines.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/code_points.h"
#include "base/glyph_text.h"

namespace pelko {

TextLineSplitter::TextLineSplitter(std::string_view text)
    : text_(text), position_(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

#ifdef __SSE2__

namespace {

// The first CR or LF at or after `from`, else the text's size: sixteen bytes
// at a time, since a tag-phrase file's lines are short and a search for each
// byte by itself costs two calls a line.
std::size_t LineEndFrom(std::string_view text, std::size_t from) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  // Only whole blocks of sixteen are loaded, so no read passes the end of the text; the loop after
  // this takes the remainder.
  for (; from + 16 <= text.size(); from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    const int ends =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    // Bit k of the mask stands for byte k, so the lowest set bit is the first line end: a mask of
    // binary 100100 gives from + 2.
    if (ends != 0)
      return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(ends)));
  }
  while (from < text.size() && text[from] != '\n' && text[from] != '\r') ++from;
  return from;
}

}  // namespace

std::size_t TextLineSplitter::NextLineEnd() {
  return LineEndFrom(text_, position_);
}

#else

std::size_t TextLineSplitter::NextLineEnd() {
  const char* const begin = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;
  auto next = [&](std::size_t& found, char byte) {
    // A place found earlier still holds while it is not behind position_.
    if (found != std::string_view::npos && found >= position_) return;
    const auto* at = static_cast<const char*>(std::memchr(begin, byte, rest));
    found = at != nullptr ? static_cast<std::size_t>(at - text_.data()) : text_.size();
  };
  next(next_lf_, '\n');
  next(next_cr_, '\r');
  return std::min(next_lf_, next_cr_);
}

#endif

std::optional<TextLine> TextLineSplitter::Next() {
  if (position_ >= text_.size()) return std::nullopt;
  const char* const begin = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;
  const std::size_t length = NextLineEnd() - position_;
  std::size_t end_size = 0;
  // With "ab\r\ncd" the length is 2 and the end size 2, so the next line starts at 4.
  if (length < rest) {
    end_size = begin[length] == '\r' && length + 1 < rest && begin[length + 1] == '\n' ? 2 : 1;
  }
  position_ += length + end_size;
  return TextLine{std::string_view(begin, length), std::string_view(begin + length, end_size)};
}

// Feed calls this until it returns false, each true giving one line and leaving the rest in piece.
// For "ab\r" and then "\ncd", the first piece gives nothing, the second gives "ab" with CR LF, and
// "cd" stays open for TakeLast.
bool TextLineStream::Take(std::string_view& piece) {
  // The line is emptied only now because the view given to the caller points into line_.
  if (delivered_) {
    line_.clear();
    delivered_ = false;
  }
  // Comes before started_ is set, so an empty first piece does not use up the check for the
  // byte-order mark.
  if (piece.empty()) return false;
  if (!started_) {
    started_ = true;
    if (piece.starts_with(kByteOrderMark)) piece.remove_prefix(kByteOrderMark.size());
  }
  if (pending_cr_) {
    pending_cr_ = false;
    // Removes the LF if it came, and nothing for a lone CR, whose line ended in the piece before.
    line_end_ = piece.starts_with('\n') ? "\r\n" : "\r";
    piece.remove_prefix(line_end_.size() - 1);
    open_ = false;
    delivered_ = true;
    return true;
  }
  std::size_t k = 0;
  while (k < piece.size() && piece[k] != '\n' && piece[k] != '\r') ++k;
  if (line_.size() < max_line_bytes_)
    line_.append(piece.substr(0, std::min(k, max_line_bytes_ - line_.size())));
  // Tests the bytes read, not those kept, so a line whose bytes were all dropped still counts as
  // one.
  if (k > 0) open_ = true;
  if (k == piece.size()) {
    piece = {};
    return false;
  }
  if (piece[k] == '\r' && k + 1 == piece.size()) {
    pending_cr_ = true;
    // Even an empty line must be open here, or a text that is just a CR would lose it in TakeLast.
    open_ = true;
    piece = {};
    return false;
  }
  // piece[k + 1] exists: a CR at the end of the piece returned above.
  line_end_ = piece[k] == '\n' ? "\n" : piece[k + 1] == '\n' ? "\r\n" : "\r";
  piece.remove_prefix(k + line_end_.size());
  open_ = false;
  delivered_ = true;
  return true;
}

bool TextLineStream::TakeLast() {
  if (delivered_) {
    line_.clear();
    delivered_ = false;
  }
  if (!open_) return false;
  line_end_ = pending_cr_ ? "\r" : "";
  pending_cr_ = false;
  open_ = false;
  delivered_ = true;
  return true;
}

std::string_view FileLineEnd(std::string_view text, TextMode mode) {
  const bool pc = mode == TextMode::kPc;
  const std::size_t at = pc ? text.find('\r') : text.find_first_of("\r\n");
  if (at == std::string_view::npos) return pc ? "\r\n" : "\n";
  if (text[at] == '\n') return "\n";
  return text.substr(at + 1).starts_with('\n') ? "\r\n" : "\r";
}

namespace {

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

// Puts a line's glyphs into `out` within the limits.
class LineFill {
 public:
  LineFill(std::vector<Glyph>& out, const TextLineOptions& options)
      : out_(out), options_(options) {}

  // False, and nothing put, when the glyph does not fit: the line is full.
  bool Put(const Glyph& g) {
    // True for a dropped control, as false would end the line.
    if (g.IsControl()) return g.CodePoint() != U'\t' || Tab();  // other controls are dropped
    return PutGlyph(g);
  }
  bool PutAscii(uint8_t c) {
    if (c >= 0x20 && c < 0x7F) return PutGlyph(Cp437ShownGlyph(c));
    return c != '\t' || Tab();
  }

 private:
  bool PutGlyph(const Glyph& g) {
    const auto width = static_cast<std::size_t>(g.Width());
    // The columns are compared by subtraction, as a sum could wrap at kNoLimit; columns_ never
    // passes max_columns, so the difference cannot wrap either.
    if (count_ >= options_.max_glyphs || width > options_.max_columns - columns_) return false;
    out_.push_back(g);
    // A continuation is not counted in count_, so out may grow by more than max_glyphs entries.
    if (options_.continuations && g.IsWide()) out_.push_back(Glyph::Continuation());
    columns_ += width;
    ++count_;
    return true;
  }
  bool Tab() {
    // At column 3 a tab gives 5 blanks, at column 8 it gives 8; each counts as a glyph too.
    const std::size_t blanks = options_.tabs == TabStops::kOneBlank ? 1 : 8 - columns_ % 8;
    for (std::size_t i = 0; i < blanks; ++i) {
      if (!PutGlyph(Glyph::Blank())) return false;
    }
    return true;
  }

  std::vector<Glyph>& out_;
  const TextLineOptions& options_;
  std::size_t columns_ = 0;
  std::size_t count_ = 0;
};

}  // namespace

void AppendTextLineGlyphs(std::vector<Glyph>& out, std::string_view line,
                          const TextLineOptions& options) {
  // A new LineFill for each call starts both counts at 0, whatever out already holds.
  LineFill fill(out, options);
  std::vector<Glyph> segment;
  const std::size_t n = line.size();
  // A glyph takes a byte at least; a limit may leave fewer.
  out.reserve(out.size() + std::min({n, options.max_glyphs, options.max_columns}));
  std::size_t i = 0;
  while (i < n) {
    // An ASCII character followed by another (or by the end) is a glyph by
    // itself, as SplitGlyphs takes it; only the rest needs the splitter.
    if (IsAscii(line[i]) && (i + 1 == n || IsAscii(line[i + 1]))) {
      if (!fill.PutAscii(static_cast<uint8_t>(line[i]))) return;
      ++i;
      continue;
    }
    // The stretch runs until two ASCII bytes stand side by side and stops between them. In
    // "ab\xC3\xA9cd" the a goes alone, "b\xC3\xA9c" goes to the splitter and d goes alone; b is
    // included because a mark after it could join it.
    std::size_t end = i + 1;
    while (end < n && !(IsAscii(line[end - 1]) && IsAscii(line[end]))) ++end;
    segment.clear();
    AppendGlyphs(segment, line.substr(i, end - i), InvalidByte::kCp437, options.rules);
    for (const Glyph& g : segment) {
      if (!fill.Put(g)) return;
    }
    i = end;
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
  // The limit is tested before Next, so no line past it is searched for.
  while (lines.size() < options.max_lines) {
    const std::optional<TextLine> line = splitter.Next();
    if (!line) break;
    lines.push_back(DecodeTextLine(line->text, options));
  }
  return lines;
}

}  // namespace pelko
