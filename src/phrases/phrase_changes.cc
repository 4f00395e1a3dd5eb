/*
 * Builds the new file in two passes. Each edit is first matched against the unchanged text and
 * noted as a byte range, or its new text is queued for the end; then the ranges, sorted by
 * position, are spliced into one copy of the text. Offsets stay valid because no output is written
 * until the last edit is matched.
 */
#include "phrases/phrase_changes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/code_points.h"
#include "base/text_lines.h"
#include "phrases/either_mode_phrase_lines.h"
#include "phrases/pc_phrase_lines.h"
#include "phrases/unicode_phrase_lines.h"

namespace pelko::phrases {

namespace {

struct Replacement {
  std::size_t start;
  std::size_t end;
  std::string_view text;
  bool split;  // the line goes on past the phrase: its rest becomes a line
};

// A line is known by where its phrase starts, so two edits with the same old text take two lines:
// in "x CR LF x CR LF" the second edit skips offset 0 and takes offset 3.
bool Replaced(const std::vector<Replacement>& done, std::size_t start) {
  return std::any_of(done.begin(), done.end(),
                     [start](const Replacement& r) { return r.start == start; });
}

// A phrase line of the read part: where its phrase starts, the bytes of the
// line from there, and the bytes of them the phrase keeps.
struct FoundLine {
  std::size_t start;
  std::size_t length;
  std::size_t kept;
};

std::vector<FoundLine> PhraseLinesOf(std::string_view text, config::TextMode mode) {
  std::vector<FoundLine> found;
  ForEachPhraseLine(text, mode, [&found](std::size_t start, std::size_t length, std::size_t kept) {
    found.push_back({start, length, kept});
    return true;
  });
  return found;
}

// Does a file's text (its read part) end so that a line added after it
// starts a line of its own?
bool EndsLine(std::string_view text, config::TextMode mode) {
  if (mode == config::TextMode::kPc) return EndsWithLineEnd(text);
  // A lone byte-order mark counts as empty, so the first phrase follows it directly and no blank
  // line comes between.
  return text.empty() || text == kByteOrderMark || text.back() == '\n' || text.back() == '\r';
}

}  // namespace

std::string ApplyPhraseChanges(std::string_view file, std::span<const PhraseEdit> edits,
                               std::span<const std::string_view> added, config::TextMode mode) {
  const bool unicode = mode == config::TextMode::kUnicode;
  const std::string_view text = unicode ? file : ReadPart(file);
  std::vector<Replacement> replaced;
  std::vector<std::string_view> appended;
  const std::vector<FoundLine> lines =
      edits.empty() ? std::vector<FoundLine>() : PhraseLinesOf(text, mode);
  for (const PhraseEdit& edit : edits) {
    bool found = false;
    for (const FoundLine& line : lines) {
      if (text.substr(line.start, line.kept) != edit.old_text || Replaced(replaced, line.start)) {
        continue;
      }
      // With a line of 300 bytes and 255 kept, the range ends after the 255; the other 45 are
      // copied later, behind a line end.
      const bool split = line.kept < line.length;
      replaced.push_back({line.start, line.start + line.kept, edit.new_text, split});
      found = true;
      break;
    }
    if (!found) appended.push_back(edit.new_text);
  }
  appended.insert(appended.end(), added.begin(), added.end());
  // Edits come in the caller's order, but the copy loop needs rising starts: otherwise r.start -
  // copied would wrap around.
  std::sort(replaced.begin(), replaced.end(),
            [](const Replacement& a, const Replacement& b) { return a.start < b.start; });

  const std::string_view line_end = FileLineEnd(text, mode);
  std::size_t extra = 2;
  // Two bytes are the longest line end, CR LF; this only sizes the buffer.
  for (const Replacement& r : replaced) extra += r.text.size() + 2;
  for (std::string_view phrase : appended) extra += phrase.size() + 2;
  std::string out;
  out.reserve(file.size() + extra);
  std::size_t copied = 0;
  for (const Replacement& r : replaced) {
    out.append(text.substr(copied, r.start - copied));
    out.append(r.text);
    if (r.split) out.append(line_end);
    copied = r.end;
  }
  out.append(text.substr(copied));
  if (!appended.empty()) {
    if (!EndsLine(text, mode)) out.append(line_end);
    for (std::string_view phrase : appended) {
      out.append(phrase);
      out.append(line_end);
    }
  }
  // text is a prefix of file, so this puts back byte 26 and what follows it; in Unicode mode it
  // adds nothing.
  out.append(file.substr(text.size()));
  return out;
}

}  // namespace pelko::phrases
