// The words of a tag-phrase as the placement takes them, and the two in-line
// codes a word may carry: "~" (a new row, optionally with an alignment digit
// 0, 1 or 2) at its start and "^" (a blank of indentation) after that.
//
// A phrase is placed as glyphs and a word is held as positions (a wide glyph
// takes two), so a word's length is the columns it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/glyph.h"
#include "base/glyph_string.h"
#include "config/config_record.h"

namespace pelko::sig {

// A phrase as glyphs and one of its words as positions: room for the 255
// characters a phrase keeps, each up to two columns wide, so that a phrase
// of ideographs reaches the placement whole (which breaks a word wider than
// a row in Unicode mode).
inline constexpr std::size_t kPhrasePositions = 2 * 255;
using PhraseGlyphs = GlyphString<kPhrasePositions>;
using PhraseWord = GlyphString<kPhrasePositions>;

// The glyphs of a stored phrase's bytes, the one place where the placement
// reads them. PC mode: each byte's CP437 glyph. Unicode mode: UTF-8 as
// DecodeTextLine reads it (a tab one blank, at most 255 glyphs, an invalid
// byte its CP437 glyph).
PhraseGlyphs DecodePhrase(std::string_view bytes, config::TextMode mode);

// The next blank-separated word of phrase from the 1-based glyph position P,
// which ends just past the word; empty at the end of the phrase. A word
// longer than kPhrasePositions keeps its first glyphs that fit. The phrase
// is in its character set already (SevenBitGlyphs).
void NextWord(std::span<const Glyph> phrase, std::size_t& P, PhraseWord& word);

// The word's length in positions without its break code ("~" and an
// alignment digit).
int VisibleLength(std::span<const Glyph> word);

// Removes the break code, then the indentation code: with format_active each
// leading "^" becomes a blank, without it they are dropped. When the word
// opens a new row (new_row_alignment not null) and format_active is on, a
// break digit is stored into *new_row_alignment.
void RemoveCodes(PhraseWord& word, bool format_active, uint8_t* new_row_alignment);

}  // namespace pelko::sig
