// The lines of a tag-phrase file in Unicode mode, told apart as PC mode
// tells them: blank, comment or phrase. The file's lines come from
// TextLineSplitter (base/text_lines.h); a phrase stays as its bytes and
// becomes glyphs only when it is placed (DecodeTextLine with one blank for a
// tab and at most 255 characters).
#pragma once

#include <cstddef>
#include <string_view>

namespace pelko::phrases {

enum class PhraseLineKind {
  kBlank,    // nothing but blanks and control characters (bytes of 32 or less)
  kComment,  // ";" is its first byte above 32
  kPhrase,
};

struct UnicodePhraseLine {
  PhraseLineKind kind;
  // kPhrase: the line's bytes from its first byte above 32 on (a phrase never
  // begins with a blank); empty otherwise.
  std::string_view phrase;
};

// `line` is one line's bytes without its line end.
UnicodePhraseLine ClassifyUnicodePhraseLine(std::string_view line);

// A phrase keeps at most this many characters of its line.
inline constexpr std::size_t kUnicodePhraseCharacters = 255;

// The first kUnicodePhraseCharacters characters of a phrase line's bytes: a
// character is a code point of valid UTF-8 or one byte that is not part of
// it (which reads as its CP437 character).
std::string_view CutUnicodePhrase(std::string_view phrase);

}  // namespace pelko::phrases
