/*
 * Reduces the text to a key once, then builds the key of one phrase after another until one
 * matches.
 */
#include "editor/phrase_duplicates.h"

#include "editor/phrase_commands.h"

namespace pelko::editor {

std::string DuplicateKey(config::TextMode mode, std::string_view text) {
  const std::string folded = SearchKey(mode, text);
  std::string key;
  key.reserve(folded.size());
  bool blank = false;  // blanks passed since the last other character
  for (char c : folded) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    // A blank is written once another character follows, so none trails: " 1 \t2 " becomes "1 2".
    if (blank && !key.empty()) key += ' ';
    blank = false;
    key += c;
  }
  return key;
}

bool HoldsPhrase(const sig::TagPhraseList& phrases, std::string_view text, config::TextMode mode) {
  const std::string key = DuplicateKey(mode, text);
  // Wider than the phrase number, so that the counter could pass even a count of 65535.
  for (uint32_t n = 1; n <= phrases.PhraseCount(); ++n) {
    if (DuplicateKey(mode, sig::ReadPhrase(phrases, static_cast<uint16_t>(n))) == key) return true;
  }
  return false;
}

}  // namespace pelko::editor
