/*
 * Sorts a line by its first byte above 32 and cuts a phrase to its character limit, both as views
 * into the caller's bytes, which must outlive the result.
 */
#include "phrases/unicode_phrase_lines.h"

#include <utf8proc.h>

#include <cstdint>

namespace pelko::phrases {

UnicodePhraseLine ClassifyUnicodePhraseLine(std::string_view line) {
  // The bytes are compared unsigned, or those from 0x80 on could count as negative and be skipped
  // as blanks.
  std::size_t first = 0;
  while (first < line.size() && static_cast<uint8_t>(line[first]) <= 32) ++first;
  if (first == line.size()) return {PhraseLineKind::kBlank, {}};
  if (line[first] == ';') return {PhraseLineKind::kComment, {}};
  return {PhraseLineKind::kPhrase, line.substr(first)};
}

std::string_view CutUnicodePhrase(std::string_view phrase) {
  // Never more characters than bytes: the common short phrase needs no look.
  if (phrase.size() <= kUnicodePhraseCharacters) return phrase;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(phrase.data());
  std::size_t i = 0;
  for (std::size_t n = 0; n < kUnicodePhraseCharacters && i < phrase.size(); ++n) {
    if (static_cast<uint8_t>(phrase[i]) < 0x80) {
      ++i;
      continue;
    }
    utf8proc_int32_t u = 0;
    const utf8proc_ssize_t len =
        utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(phrase.size() - i), &u);
    // Invalid UTF-8 gives a negative length and counts as one character of one byte, so the loop
    // always moves on.
    i += len > 0 ? static_cast<std::size_t>(len) : 1;
  }
  return phrase.substr(0, i);
}

}  // namespace pelko::phrases
