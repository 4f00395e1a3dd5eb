// The readers and writers of Unicode mode on any bytes: the lines of a file
// (TextLineSplitter, ReadTextLines, FileLineEnd), the 7-bit set of their
// glyphs, and the sign-off's bytes for them in both modes; the invariants of
// each are checked. Valid UTF-8 turned into glyphs and back is its NFC form,
// byte for byte: no code point is ever lost.
//
// Input: byte 0 flags (bit 0 one blank per tab, bit 1 continuations, bit 2
// the cut line, bits 3-7 the stream's piece size less 3); byte 1 max_columns (0: no limit); byte 2
// max_glyphs (0: no limit); byte 3 max_lines (0: no limit); then a section with the reply's last
// bytes; the rest is the file.
#include <utf8proc.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/block_text.h"
#include "base/glyph_text.h"
#include "base/text_lines.h"
#include "config/config_record.h"
#include "fuzz_input.h"
#include "sig/seven_bit_glyphs.h"

namespace {

using namespace pelko;
using fuzz::Check;

std::size_t Limit(uint8_t byte) {
  return byte == 0 ? kNoLimit : byte;
}

bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    utf8proc_int32_t u = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i),
                         static_cast<utf8proc_ssize_t>(text.size() - i), &u);
    if (n <= 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

// DecodeTextLine the slow way: the line's glyphs from SplitGlyphs, then the
// rules, so the fast path for ASCII shows if it ever splits differently.
std::vector<Glyph> Reference(std::string_view line, const TextLineOptions& options) {
  std::vector<Glyph> out;
  std::size_t columns = 0;
  std::size_t count = 0;
  auto put = [&](const Glyph& g) {
    const auto width = static_cast<std::size_t>(g.Width());
    if (count >= options.max_glyphs || columns + width > options.max_columns) return false;
    out.push_back(g);
    if (options.continuations && g.IsWide()) out.push_back(Glyph::Continuation());
    columns += width;
    ++count;
    return true;
  };
  for (const Glyph& g : SplitGlyphs(line, InvalidByte::kCp437)) {
    if (!g.IsControl()) {
      if (!put(g)) break;
    } else if (g.CodePoint() == U'\t') {
      const std::size_t blanks = options.tabs == TabStops::kOneBlank ? 1 : 8 - columns % 8;
      bool full = false;
      for (std::size_t i = 0; i < blanks && !full; ++i) full = !put(Glyph::Blank());
      if (full) break;
    }
  }
  return out;
}

// The NFC form of valid UTF-8, by the options the glyphs are made with.
std::string Nfc(std::string_view text) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  Check(n >= 0, "valid UTF-8 has an NFC form");
  std::string out(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(n));
  std::free(mapped);
  return out;
}

void CheckRoundTrip(std::string_view text) {
  if (!ValidUtf8(text)) return;
  const std::string nfc = Nfc(text);
  for (InvalidByte invalid : {InvalidByte::kReplacement, InvalidByte::kCp437}) {
    const std::vector<Glyph> glyphs = SplitGlyphs(text, invalid);
    Check(ToUtf8(glyphs) == nfc, "text to glyphs and back is its NFC form");
    for (const Glyph& g : glyphs) Check(g.Width() == 1 || g.Width() == 2, "one or two columns");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  TextLineOptions options;
  options.tabs = (flags & 1) != 0 ? TabStops::kOneBlank : TabStops::kEveryEight;
  options.continuations = (flags & 2) != 0;
  options.max_columns = Limit(input.Byte());
  options.max_glyphs = Limit(input.Byte());
  options.max_lines = Limit(input.Byte());
  const bool cut_line = (flags & 4) != 0;
  const std::string reply_end = input.Section();
  const std::string file = input.Rest();
  CheckRoundTrip(file);

  // The lines and their line ends cover the file after its byte-order mark.
  std::string joined;
  TextLineSplitter splitter(file);
  const std::size_t start = splitter.position();
  while (const std::optional<TextLine> line = splitter.Next()) {
    Check(line->text.find_first_of("\r\n") == std::string_view::npos, "no line end in a line");
    Check(line->line_end == "\n" || line->line_end == "\r\n" || line->line_end == "\r" ||
              (line->line_end.empty() && splitter.position() == file.size()),
          "a line end, or the end of the file");
    joined.append(line->text).append(line->line_end);
    Check(DecodeTextLine(line->text, options) == Reference(line->text, options),
          "the glyphs of SplitGlyphs under the rules");
  }
  Check(file.substr(start) == joined, "the lines cover the file");

  // The same lines in pieces of 3 to 34 bytes.
  std::string streamed;
  TextLineStream stream;
  auto keep = [&](const TextLine& line) { streamed.append(line.text).append(line.line_end); };
  const std::size_t piece = 3 + (flags >> 3);
  for (std::size_t at = 0; at < file.size(); at += piece) {
    stream.Feed(std::string_view(file).substr(at, piece), keep);
  }
  stream.Finish(keep);
  Check(streamed == joined, "the stream gives the same lines");
  const std::string_view line_end = FileLineEnd(file, TextMode::kUnicode);
  Check(line_end == "\n" || line_end == "\r\n" || line_end == "\r", "a file's line end");

  const std::vector<std::vector<Glyph>> lines = ReadTextLines(file, options);
  Check(lines.size() <= options.max_lines, "at most max_lines");
  config::ConfigRecord record;
  record.SevenBitMap.fill('#');
  std::vector<std::span<const Glyph>> rows;
  for (const std::vector<Glyph>& line : lines) {
    std::size_t columns = 0;
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = line[i];
      Check(!g.IsControl(), "no control character");
      if (g.IsContinuation()) {
        Check(options.continuations && i > 0 && line[i - 1].IsWide(),
              "a continuation follows a wide glyph");
        continue;
      }
      Check(!options.continuations || !g.IsWide() ||
                (i + 1 < line.size() && line[i + 1].IsContinuation()),
            "a wide glyph has its continuation");
      columns += static_cast<std::size_t>(g.Width());
      ++glyphs;
    }
    Check(columns <= options.max_columns, "within max_columns");
    Check(glyphs <= options.max_glyphs, "within max_glyphs");
    for (const Glyph& g : sig::SevenBitGlyphs(line, record)) {
      Check(g.Width() == 1 && ToCp437(g) >= 0, "the 7-bit set gives CP437 glyphs");
    }
    rows.emplace_back(line);
  }

  for (std::span<const Glyph> row : rows) {
    std::string text;
    app::AppendBlockLine(text, row, config::TextMode::kUnicode);
    Check(text.empty() || text.back() != ' ', "no trailing blank");
    Check(text.find_first_of("\r\n") == std::string::npos, "no line end inside a line");
  }
  const std::string unicode =
      app::SignOffText(config::TextMode::kUnicode, reply_end, cut_line, rows);
  Check(ValidUtf8(unicode), "Unicode mode writes valid UTF-8");
  const app::SignOffEnds ends = app::ChooseSignOffEnds(config::TextMode::kUnicode, reply_end);
  std::size_t line_feeds = 0;
  for (char c : unicode) line_feeds += c == '\n' ? 1 : 0;
  Check(line_feeds == rows.size() + (cut_line ? 1 : 0) + (ends.mend.empty() ? 0 : 1),
        "one LF a line, the mend's and the cut line's");
  const std::string pc = app::SignOffText(config::TextMode::kPc, reply_end, cut_line, rows);
  Check(pc.size() >= 2 * rows.size(), "every PC line has its CR LF");
  return 0;
}
