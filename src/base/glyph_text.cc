#include "base/glyph_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_points.h"
#include "base/glyph.h"
#include "base/terminal_width.h"

namespace pelko {

namespace {

constexpr utf8proc_option_t kNfc =
    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);

bool IsAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

const utf8proc_uint8_t* Bytes(std::string_view s) {
  return reinterpret_cast<const utf8proc_uint8_t*>(s.data());
}

// Splits text with one sink for every glyph. The code points of a run of
// valid UTF-8 go through a buffer on the stack, or `spill` when they outgrow it.
template <typename Sink>
class Splitter {
 public:
  Splitter(InvalidByte invalid, const ClusterRules& rules, Sink& sink)
      : invalid_(invalid), rules_(rules), sink_(sink) {}

  void Split(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
      // Between two ASCII characters there is always a cluster boundary and
      // nothing for NFC to do, so ASCII followed by ASCII is a glyph by itself.
      if (IsAscii(text[i]) && (i + 1 == n || IsAscii(text[i + 1]))) {
        const auto c = static_cast<uint8_t>(text[i]);
        sink_(c >= 0x20 && c < 0x7F ? Cp437ShownGlyph(c) : Glyph::FromCodePoint(c));
        ++i;
        continue;
      }
      // Anything else reaches as far as the next such boundary.
      std::size_t end = i + 1;
      while (end < n && !(IsAscii(text[end - 1]) && IsAscii(text[end]))) ++end;
      SplitSegment(text.substr(i, end - i));
      i = end;
    }
  }

 private:
  // Valid runs between invalid bytes, each invalid byte a glyph of its own.
  void SplitSegment(std::string_view segment) {
    // Most text is valid: decoding it whole checks it too.
    if (std::optional<std::span<utf8proc_int32_t>> points = Nfc(segment)) {
      SplitCodePoints(*points);
      return;
    }
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < segment.size()) {
      utf8proc_int32_t u = 0;
      const utf8proc_ssize_t len = utf8proc_iterate(
          Bytes(segment.substr(i)), static_cast<utf8proc_ssize_t>(segment.size() - i), &u);
      if (len > 0) {
        i += static_cast<std::size_t>(len);
        continue;
      }
      SplitValid(segment.substr(run, i - run));
      const auto byte = static_cast<uint8_t>(segment[i]);
      sink_(invalid_ == InvalidByte::kCp437 ? Cp437ShownGlyph(byte) : Glyph::FromCodePoint(0xFFFD));
      run = ++i;
    }
    SplitValid(segment.substr(run));
  }

  void SplitValid(std::string_view run) {
    if (run.empty()) return;
    // Checked valid already; a failure here would only drop the run.
    if (std::optional<std::span<utf8proc_int32_t>> points = Nfc(run)) SplitCodePoints(*points);
  }

  void SplitCodePoints(std::span<const utf8proc_int32_t> points) {
    std::span<int8_t> columns(columns_stack_);
    if (points.size() > columns.size()) {
      columns_spill_.resize(points.size());
      columns = columns_spill_;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      columns[i] = static_cast<int8_t>(TerminalColumns(static_cast<char32_t>(points[i])));
    }
    std::size_t start = 0;
    utf8proc_int32_t state = 0;
    for (std::size_t i = 1; i <= points.size(); ++i) {
      if (i < points.size()) {
        // A character of no width of its own (a zero-width space, a format
        // mark) is drawn by terminals as part of what stands before it, so it
        // joins that glyph and columns count as the terminal counts them.
        const bool joined =
            !utf8proc_grapheme_break_stateful(points[i - 1], points[i], &state) || columns[i] == 0;
        if (joined && !IsControlCharacter(static_cast<char32_t>(points[i - 1])) &&
            !IsControlCharacter(static_cast<char32_t>(points[i]))) {
          continue;
        }
      }
      EmitCluster(points.subspan(start, i - start), columns.subspan(start, i - start));
      start = i;
    }
  }

  // The code points of UTF-8 text in NFC; nothing when the text is not valid UTF-8.
  std::optional<std::span<utf8proc_int32_t>> Nfc(std::string_view run) {
    std::span<utf8proc_int32_t> buffer(stack_);
    utf8proc_ssize_t n =
        utf8proc_decompose(Bytes(run), static_cast<utf8proc_ssize_t>(run.size()), buffer.data(),
                           static_cast<utf8proc_ssize_t>(buffer.size()), kNfc);
    if (n > static_cast<utf8proc_ssize_t>(buffer.size())) {
      spill_.resize(static_cast<std::size_t>(n));
      buffer = spill_;
      n = utf8proc_decompose(Bytes(run), static_cast<utf8proc_ssize_t>(run.size()), buffer.data(),
                             static_cast<utf8proc_ssize_t>(buffer.size()), kNfc);
    }
    if (n < 0 || n > static_cast<utf8proc_ssize_t>(buffer.size())) return std::nullopt;
    n = utf8proc_normalize_utf32(buffer.data(), n, kNfc);
    if (n < 0) return std::nullopt;
    return buffer.first(static_cast<std::size_t>(n));
  }

  // A cluster as most terminals draw it: each code point with columns of its
  // own (a joined sequence's parts too) starts a cell of its own, so the cluster
  // becomes a glyph for every two columns, and a glyph for every kMaxBytes of
  // a run of code points drawn in one cell. A glyph whose first code point
  // has no columns is a stand-in of one.
  void EmitCluster(std::span<const utf8proc_int32_t> cluster, std::span<const int8_t> columns) {
    std::array<char32_t, Glyph::kMaxBytes> piece{};
    std::size_t count = 0;
    std::size_t bytes = 0;
    int width = 0;
    int drawn = 0;  // the columns of the code point with columns before
    for (std::size_t i = 0; i < cluster.size(); ++i) {
      const auto u = static_cast<char32_t>(cluster[i]);
      const std::size_t size = EncodeUtf8(u).size;
      int own = i == 0 ? columns[i]
                       : ColumnsAfter(static_cast<char32_t>(cluster[i - 1]), drawn, u, columns[i],
                                      rules_);
      if (count > 0 && ((own > 0 && width + own > 2) || bytes + size > Glyph::kMaxBytes)) {
        sink_(Glyph::FromCodePoints(std::span<const char32_t>(piece.data(), count), width));
        count = 0;
        bytes = 0;
        own = columns[i];  // drawn by itself now, nothing before it to join
      }
      if (count == 0) {
        width = own > 0 ? own : 1;
      } else if (own > 0) {
        width += own;
      }
      piece[count++] = u;
      bytes += size;
      if (own > 0) drawn = u == kEmojiSelector ? 2 : own;
    }
    if (count > 0) {
      sink_(Glyph::FromCodePoints(std::span<const char32_t>(piece.data(), count), width));
    }
  }

  InvalidByte invalid_;
  const ClusterRules& rules_;
  Sink& sink_;
  std::array<utf8proc_int32_t, 256> stack_;
  std::vector<utf8proc_int32_t> spill_;
  std::array<int8_t, 256> columns_stack_;
  std::vector<int8_t> columns_spill_;
};

template <typename Sink>
void ForEachGlyph(std::string_view text, InvalidByte invalid, Sink sink,
                  const ClusterRules& rules = {}) {
  Splitter<Sink> splitter(invalid, rules, sink);
  splitter.Split(text);
}

}  // namespace

void AppendGlyphs(std::vector<Glyph>& out, std::string_view text, InvalidByte invalid,
                  const ClusterRules& rules) {
  ForEachGlyph(
      text, invalid, [&out](const Glyph& g) { out.push_back(g); }, rules);
}

std::vector<Glyph> SplitGlyphs(std::string_view text, InvalidByte invalid,
                               const ClusterRules& rules) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(text.size());
  AppendGlyphs(glyphs, text, invalid, rules);
  return glyphs;
}

int DisplayWidth(std::string_view text, InvalidByte invalid) {
  int width = 0;
  ForEachGlyph(text, invalid, [&width](const Glyph& g) { width += g.Width(); });
  return width;
}

int DisplayWidth(std::span<const Glyph> glyphs) {
  int width = 0;
  for (const Glyph& g : glyphs) width += g.Width();
  return width;
}

void AppendUtf8(std::string& out, std::span<const Glyph> glyphs) {
  for (const Glyph& g : glyphs) g.AppendTo(out);
}

std::string ToUtf8(std::span<const Glyph> glyphs) {
  std::string out;
  AppendUtf8(out, glyphs);
  return out;
}

}  // namespace pelko
