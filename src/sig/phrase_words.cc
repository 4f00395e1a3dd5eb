/*
 * Splits a phrase's glyphs into blank-separated words and handles the codes at a word's front. The
 * placement takes a word with NextWord, measures it with VisibleLength while its codes are still
 * there, and strips them with RemoveCodes once it knows which row the word goes on.
 */
#include "sig/phrase_words.h"

#include "base/text_lines.h"

namespace pelko::sig {
namespace {

constexpr Glyph kBlank = Glyph::Blank();

// The character of a glyph of one ASCII byte, else -1.
int Ascii(const Glyph& g) {
  const std::string_view utf8 = g.Utf8();
  return utf8.size() == 1 ? static_cast<unsigned char>(utf8[0]) : -1;
}

bool Is(const Glyph& g, char c) {
  return Ascii(g) == c;
}

// The digit 0, 1 or 2 of a break code, else -1.
int BreakDigit(const Glyph& g) {
  const int c = Ascii(g);
  return c >= '0' && c <= '2' ? c - '0' : -1;
}

// Drops the first count positions of word.
void DropFront(PhraseWord& word, std::size_t count) {
  const std::size_t n = word.size();
  // Copying upwards is right for this overlap, as each target lies before its source. A count
  // above the size would wrap the new length.
  for (std::size_t i = count; i < n; ++i) word[i - count] = word[i];
  word.SetLength(n - count);
}

}  // namespace

PhraseGlyphs DecodePhrase(std::string_view bytes, config::TextMode mode) {
  if (mode == config::TextMode::kPc) return PhraseGlyphs::FromCp437(bytes);
  return PhraseGlyphs(DecodeTextLine(bytes, {.tabs = TabStops::kOneBlank, .max_glyphs = 255}));
}

void NextWord(std::span<const Glyph> phrase, std::size_t& P, PhraseWord& word) {
  word.clear();
  if (P >= 1 && P <= phrase.size()) {
    while (P <= phrase.size() && IsBlank(phrase[P - 1])) ++P;
    // For " ab c" and P = 1 the word starts at 2 and P stops at 4, giving the two glyphs "ab".
    const std::size_t start = P;
    while (P <= phrase.size() && !IsBlank(phrase[P - 1])) ++P;
    word.Append(phrase.subspan(start - 1, P - start));  // a full word drops the rest
  }
}

int VisibleLength(std::span<const Glyph> word) {
  const int length = static_cast<int>(word.size());
  if (word.empty() || !Is(word[0], '~')) return length;
  // "~1^^ab" gives 6 - 2 = 4: the carets count, since each may become a blank.
  if (word.size() >= 2 && BreakDigit(word[1]) >= 0) return length - 2;
  return length - 1;
}

void RemoveCodes(PhraseWord& word, bool format_active, uint8_t* new_row_alignment) {
  if (!word.empty() && Is(word[0], '~')) {
    DropFront(word, 1);
    if (!word.empty() && BreakDigit(word[0]) >= 0) {
      if (new_row_alignment != nullptr && format_active) {
        *new_row_alignment = static_cast<uint8_t>(BreakDigit(word[0]));
      }
      // The digit goes even when it was not stored, so it is never shown as text.
      DropFront(word, 1);
    }
  }
  if (word.empty()) return;
  std::size_t carets = 0;
  while (carets < word.size() && Is(word[carets], '^')) ++carets;
  if (format_active) {
    for (std::size_t i = 0; i < carets; ++i) word[i] = kBlank;
  } else {
    DropFront(word, carets);
  }
}

}  // namespace pelko::sig
