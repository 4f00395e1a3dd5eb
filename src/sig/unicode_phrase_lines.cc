/*
 * Sorts a line into blank, comment or phrase by its first byte above 32; a phrase loses its
 * leading blanks but keeps trailing ones.
 */
#include "sig/unicode_phrase_lines.h"

#include <cstdint>

namespace pelko::sig {

UnicodePhraseLine ClassifyUnicodePhraseLine(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && static_cast<uint8_t>(line[first]) <= 32) ++first;
  // Must come before line[first] is read, which would otherwise be past the end.
  if (first == line.size()) return {PhraseLineKind::kBlank, {}};
  if (line[first] == ';') return {PhraseLineKind::kComment, {}};
  return {PhraseLineKind::kPhrase, line.substr(first)};
}

}  // namespace pelko::sig
