// Text files of Unicode mode read as lines of glyphs: UTF-8, lines ended by
// LF, CR LF or a lone CR, a byte-order mark at the start skipped. A byte that
// is not part of valid UTF-8 reads as the CP437 character of that byte, so a
// file from PC days still reads as it looked.
//
// The work is split in two so that a caller can keep a line as its bytes and
// turn it into glyphs only when it needs them: TextLineSplitter finds the
// lines (byte ranges of the buffer), DecodeTextLine makes one line's glyphs.
// ReadTextLines does both for a whole file. For instance a sig is
//   ReadTextLines(bytes, {.tabs = TabStops::kEveryEight, .max_lines = 8, .max_columns = 255})
// and a tag-phrase, placed from its bytes,
//   DecodeTextLine(phrase, {.tabs = TabStops::kOneBlank, .max_glyphs = 255}).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_mode.h"

#include "base/glyph.h"
#include "base/terminal_width.h"

namespace pelko {

// One line of a buffer, as views into it.
struct TextLine {
  std::string_view text;      // the line's bytes, its line end not included
  std::string_view line_end;  // "\n", "\r\n" or "\r"; empty for a last line without one
};

// Goes through the lines of a buffer, which must outlive it. A last line
// without a line end is a line too; an empty buffer, or one that ends right
// after a line end, has no line after that. The UTF-8 byte-order mark
// (EF BB BF) at the start of the buffer belongs to no line.
class TextLineSplitter {
 public:
  explicit TextLineSplitter(std::string_view text);

  // The next line, or nothing when the buffer is done.
  std::optional<TextLine> Next();
  // Where the next line starts: the bytes before it have been gone through.
  std::size_t position() const { return position_; }

 private:
  // Where the line at position_ ends: its first CR or LF, else the size.
  std::size_t NextLineEnd();

  std::string_view text_;
  std::size_t position_;
#ifndef __SSE2__
  // Where the next LF and the next CR are (the size when there is none);
  // npos before the first search. Each is looked for again only once
  // passed, so that a file without one is searched for it once. (Where the
  // processor compares sixteen bytes at once, both are looked for together
  // instead.)
  std::size_t next_lf_ = std::string_view::npos;
  std::size_t next_cr_ = std::string_view::npos;
#endif
};

// The same lines for a text that arrives in pieces (the blocks of a file read
// in turn), so a large file need not be held whole: a CR at the end of a
// piece waits for the next to see whether LF follows. A line keeps at most
// max_line_bytes bytes, the rest of it dropped (max_line_bytes = columns x
// Glyph::kMaxBytes loses nothing that `columns` columns could show). The
// byte-order mark is skipped when the first piece starts with it.
class TextLineStream {
 public:
  explicit TextLineStream(std::size_t max_line_bytes = std::string_view::npos)
      : max_line_bytes_(max_line_bytes) {}

  // Calls on_line(TextLine) for every line the piece completes; the views
  // last until the next call.
  template <typename OnLine>
  void Feed(std::string_view piece, OnLine&& on_line) {
    while (Take(piece)) on_line(TextLine{line_, line_end_});
  }
  // The end of the text: gives its last line when it has no line end.
  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    if (TakeLast()) on_line(TextLine{line_, line_end_});
  }

 private:
  // Takes bytes from the front of the piece; true when a line is complete.
  bool Take(std::string_view& piece);
  bool TakeLast();

  std::size_t max_line_bytes_;
  std::string line_;
  std::string_view line_end_;
  bool started_ = false;     // the first bytes have come (and a mark been skipped)
  bool open_ = false;        // a line has begun and not ended
  bool pending_cr_ = false;  // the line ended with CR at the end of a piece
  bool delivered_ = false;   // line_ was given out and is to be emptied
};

// The line end a file uses, the one a rewrite adds lines with: its first
// line end as the mode's reader takes it, or the mode's own for a file
// without one. PC mode: CR LF or a lone CR (a lone LF ends no line), else
// CR LF. Unicode mode: "\n", "\r\n" or "\r", else "\n".
std::string_view FileLineEnd(std::string_view text, TextMode mode);

// What a tab becomes.
enum class TabStops {
  kEveryEight,  // blanks up to the next multiple of 8 columns (the sig)
  kOneBlank,    // one blank (a tag-phrase)
};

inline constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

struct TextLineOptions {
  TabStops tabs = TabStops::kEveryEight;
  // Lines ReadTextLines gives; the rest of the buffer is not read.
  std::size_t max_lines = kNoLimit;
  // A line keeps its glyphs while they fit in both: display columns, and
  // glyphs (characters). The first glyph that does not fit ends the line (a
  // wide glyph one column short is left out, and all after it), and a tab
  // near the limit gives the blanks that fit.
  std::size_t max_columns = kNoLimit;
  std::size_t max_glyphs = kNoLimit;
  // Each wide glyph followed by Glyph::Continuation(), so that a line is a
  // row of positions (its size then is its width); otherwise glyphs only.
  bool continuations = false;
  // The columns of clusters: those of a terminal of these rules.
  ClusterRules rules{};
};

// Appends the glyphs of one line's bytes (with no line end in them): NFC
// grapheme clusters, an invalid byte as its CP437 character, tabs as
// `options.tabs` says, every other control character (C0, DEL, C1, NUL
// included) dropped. The limits and the tab stops count this line's glyphs
// only, not what `out` held before.
void AppendTextLineGlyphs(std::vector<Glyph>& out, std::string_view line,
                          const TextLineOptions& options);
std::vector<Glyph> DecodeTextLine(std::string_view line, const TextLineOptions& options);

// Every line of the buffer (up to max_lines), each decoded as above.
std::vector<std::vector<Glyph>> ReadTextLines(std::string_view text,
                                              const TextLineOptions& options);

}  // namespace pelko
