// A run's changes to the tag-phrases, applied to the file as it is now: the
// bytes nobody changed stay as they are, whoever else wrote the file during
// the run and whatever the loader did not take in (comments, blank lines,
// long lines, lines past the 8192nd, odd bytes).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/config_record.h"

namespace pelko::phrases {

// A phrase that this run edited: the text it had when loaded and its text now.
struct PhraseEdit {
  std::string_view old_text;
  std::string_view new_text;
};

// The file's bytes with the changes applied. In order, each edit replaces
// the first line that holds its old_text (one whose phrase, read by the
// file's rules, is exactly old_text) and that no earlier edit replaced (of a
// line longer than a phrase only the phrase's 255 characters are replaced,
// and the file's line end keeps the rest as a line of its own); an
// edit whose old text no line holds any more is added as a new line. The
// added phrases follow, in order. New lines go at the end of the read part
// (before a byte 26), each ended by the file's own line end, after a line
// end when the file does not end with one. No change gives the bytes back.
// The file's rules are those of the mode: in Unicode mode lines, phrases and
// their 255 characters as the loader reads them (unicode_phrase_lines.h),
// no byte 26, and the file's own line end its first one (LF, CR LF or CR;
// LF for a file without any).
std::string ApplyPhraseChanges(std::string_view file, std::span<const PhraseEdit> edits,
                               std::span<const std::string_view> added,
                               config::TextMode mode = config::TextMode::kPc);

}  // namespace pelko::phrases
