// UTF-8 text as glyphs: brought to NFC, split into grapheme clusters (one
// glyph each, no continuation glyphs), each drawn 1 or 2 columns wide.
//
// Control characters (C0, DEL, C1) are kept, each a width-1 glyph of its own
// code point (so CR LF is two glyphs); the caller decides what they mean and
// can test Glyph::IsControl. A combining mark with nothing before it to join
// is a width-1 glyph by itself.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/glyph.h"
#include "base/terminal_width.h"

namespace pelko {

// What a byte that is not part of valid UTF-8 (a stray continuation byte, a
// cut or overlong sequence, a surrogate, 0xF5-0xFF) becomes: one glyph per
// byte, standing alone (it neither joins nor composes with its neighbours).
enum class InvalidByte {
  kReplacement,  // U+FFFD
  kCp437,        // the CP437 character of that byte
};

// Appends the glyphs of `text` to `out`, their columns those of a terminal
// of `rules` (the default: each code point's own).
void AppendGlyphs(std::vector<Glyph>& out, std::string_view text,
                  InvalidByte invalid = InvalidByte::kReplacement, const ClusterRules& rules = {});
std::vector<Glyph> SplitGlyphs(std::string_view text,
                               InvalidByte invalid = InvalidByte::kReplacement,
                               const ClusterRules& rules = {});

// Columns the text takes when drawn: the sum of its glyphs' widths.
int DisplayWidth(std::string_view text, InvalidByte invalid = InvalidByte::kReplacement);
int DisplayWidth(std::span<const Glyph> glyphs);

// The UTF-8 of glyphs, continuation glyphs left out (so a screen row works too).
void AppendUtf8(std::string& out, std::span<const Glyph> glyphs);
std::string ToUtf8(std::span<const Glyph> glyphs);

}  // namespace pelko
