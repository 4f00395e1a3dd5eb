#include "phrases/phrase_duplicates.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/cp437.h"
#include "base/glyph_text.h"
#include "base/normal_forms.h"
#include "base/strings.h"

namespace pelko::phrases {

namespace {

// PC mode's CP437 bytes as UTF-8, so that its letters fold as Unicode mode's
// do (the search's folding takes a to z only). Bytes below 128 stay as they
// are: a tab is still a blank.
std::string Cp437Utf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      AppendUtf8(utf8, Cp437ToUnicode(byte));
    }
  }
  return utf8;
}

}  // namespace

std::string SearchKey(config::TextMode mode, std::string_view text) {
  if (mode == config::TextMode::kPc) return UpcasedCopy(ShortString<255>(text)).str();
  // ASCII is its own NFC, and folds a to z only: most phrases need no more.
  if (IsAsciiText(text)) return LowercasedAscii(text);
  if (std::optional<std::string> key = CaseFoldedText(text)) return std::move(*key);
  // Bytes that are not UTF-8 read as their CP437 characters, as the glyphs read them.
  const std::string utf8 = ToUtf8(SplitGlyphs(text, InvalidByte::kCp437));
  return CaseFoldedText(utf8).value_or(utf8);
}

std::string DuplicateKey(config::TextMode mode, std::string_view text) {
  // ASCII is the same in both modes, and folds a to z only.
  std::string key;
  if (IsAsciiText(text)) {
    key = LowercasedAscii(text);
  } else if (mode == config::TextMode::kPc) {
    key = SearchKey(config::TextMode::kUnicode, Cp437Utf8(text));
  } else {
    key = SearchKey(config::TextMode::kUnicode, text);
  }
  CollapseBlanksInPlace(key);
  return key;
}

bool HoldsPhrase(const TagPhraseList& phrases, std::string_view text, config::TextMode mode) {
  const std::string key = DuplicateKey(mode, text);
  for (uint32_t n = 1; n <= phrases.PhraseCount(); ++n) {
    if (DuplicateKey(mode, ReadPhrase(phrases, static_cast<uint16_t>(n))) == key) return true;
  }
  return false;
}

}  // namespace pelko::phrases
