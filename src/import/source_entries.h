// The entries of a collection to import: a fortune file (entries between
// lines that hold a lone "%") or a list of one phrase a line (the tag-phrase
// file's own form, which is also that of the tagline files of offline
// readers). Sources are read as Unicode mode reads its text files, whatever
// the target's mode: any line end, a byte-order mark skipped, a byte that is
// not UTF-8 as its code page 437 character, NFC.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelko::importer {

enum class SourceFormat {
  kFortune,     // entries of any number of lines, each ended by a line "%"
  kPhraseList,  // one entry a line; ";" starts a comment line
};

// A fortune file when a line of it holds a lone "%", or when it has a .dat
// index beside it (has_index; the index itself is never read); a list
// otherwise.
SourceFormat FormatOf(std::string_view bytes, bool has_index);

// The text of one line of a source (its bytes without the line end), as
// UTF-8: NFC, a byte that is not UTF-8 as its code page 437 character, a tab
// as a blank, a backspace taking back the character before it (the
// overstrikes of old fortune files: "_\bx" is "x"), every other control
// character dropped.
std::string SourceLineText(std::string_view line);

// Lines joined into one phrase's text: with one blank between them, each run
// of blanks made one, none at either end.
std::string JoinEntryLines(const std::vector<std::string>& lines);

// A list line's phrase text without its leading tag-line mark: "..." or "*"
// and the blanks after it, as Alt-A takes them off a quoted line.
std::string_view WithoutTagLineMark(std::string_view text);

// The entries of a source in order, each the joined text of its lines (a
// list line without its tag-line mark); empty entries, comment lines and
// blank lines left out.
std::vector<std::string> SourceEntries(std::string_view bytes, SourceFormat format);

}  // namespace pelko::importer
