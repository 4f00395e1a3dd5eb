// The phrase lines of a tag-phrase file in either mode, as the loader and the
// rewrite both see them, so that they always agree on which line holds which
// phrase.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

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
    TextLineSplitter lines(text);
    while (const std::optional<TextLine> line = lines.Next()) {
      const UnicodePhraseLine read = ClassifyUnicodePhraseLine(line->text);
      if (read.kind != PhraseLineKind::kPhrase) continue;
      if (!on_phrase(static_cast<std::size_t>(read.phrase.data() - text.data()), read.phrase.size(),
                     CutUnicodePhrase(read.phrase).size())) {
        return;
      }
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
