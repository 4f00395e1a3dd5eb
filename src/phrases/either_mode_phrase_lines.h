// The phrase lines of a tag-phrase file in either mode, as the loader and the
// rewrite both see them, so that they always agree on which line holds which
// phrase.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/code_points.h"
#include "base/text_lines.h"
#include "config/config_record.h"
#include "phrases/pc_phrase_lines.h"
#include "phrases/unicode_phrase_lines.h"

namespace pelko::phrases {

// Calls on_phrase(start, length, kept) for each line of text that holds a
// phrase, in order, until it returns false: where the phrase starts in text,
// the bytes of the line from there, and how many of them the phrase keeps
// (255 bytes in PC mode, 255 characters in Unicode mode). In PC mode text is
// the read part of the file (ReadPart); in Unicode mode the whole file.
template <typename OnPhrase>
void ForEachPhraseLine(std::string_view text, config::TextMode mode, OnPhrase&& on_phrase) {
  if (mode == config::TextMode::kUnicode) {
    auto on_line = [&](std::string_view line) {
      const UnicodePhraseLine read = ClassifyUnicodePhraseLine(line);
      if (read.kind != PhraseLineKind::kPhrase) return true;
      return on_phrase(static_cast<std::size_t>(read.phrase.data() - text.data()),
                       read.phrase.size(), CutUnicodePhrase(read.phrase).size());
    };
    // Most files end their lines with LF alone: one search of the file for
    // a CR, then one search for each LF, is all their lines need.
    if (text.empty() || std::memchr(text.data(), '\r', text.size()) == nullptr) {
      std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
      while (at < text.size()) {
        const auto* lf =
            static_cast<const char*>(std::memchr(text.data() + at, '\n', text.size() - at));
        const std::size_t end =
            lf != nullptr ? static_cast<std::size_t>(lf - text.data()) : text.size();
        if (!on_line(text.substr(at, end - at))) return;
        at = end + 1;
      }
      return;
    }
    TextLineSplitter lines(text);
    while (const std::optional<TextLine> line = lines.Next()) {
      if (!on_line(line->text)) return;
    }
    return;
  }
  std::size_t pos = 0;
  PhraseLine line;
  while (NextPhraseLine(text, pos, line)) {
    if (line.comment) continue;
    const std::size_t length = line.end - line.start;
    if (!on_phrase(line.start, length, std::min(length, kPhraseCapacity))) return;
  }
}

}  // namespace pelko::phrases
