// The lines of the reply that a tag-phrase can be taken from (Alt-A): its
// quoted lines, each with its quote marks and a tag-line mark taken off.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "platform/file_path.h"

namespace pelko::editor {

// Only the reply's last lines are looked at: what is being answered sits at
// its end.
inline constexpr int kQuotedLinesScanned = 200;

// The phrase one line of the reply (its bytes, without the line end) offers:
// none ("") unless, after blanks, the line starts with ">". Otherwise the text
// after its quote marks (a run of ">" and blanks: ">", "> ", ">>", "> >") and
// after one tag-line mark ("..." or "*") with the blanks that follow it,
// without trailing blanks, cut to what a phrase holds. Tabs count as blanks;
// every other control character is dropped. PC mode: the bytes (CP437), at
// most 255. Unicode mode: the UTF-8 of the line's glyphs (NFC, a byte that is
// not UTF-8 as its CP437 character), at most 255 characters, cut before a
// glyph that would pass them.
std::string QuotedPhrase(std::string_view line, config::TextMode mode);

// How deep a line is quoted: the ">" among its leading quote marks (blanks
// and tabs before and between them), 0 for a line that is not quoted.
int QuoteDepth(std::string_view line);

// Whether the line is a quoted signature separator: quoted, and after its
// quote marks only "--" and blanks ("> -- ", ">> --", "> > --").
bool IsQuotedSeparator(std::string_view line);

// The phrases the reply's last kQuotedLinesScanned lines offer, the last
// line's first, blank ones left out and each only once (by phrases::DuplicateKey; the
// latest is kept). A quoted signature is no phrase: from a quoted separator
// on, the lines quoted at least as deep as it are left out, up to the first
// line quoted less deep (or not at all). Lines end at LF, CR LF or a lone CR, in both modes (as
// TextLineStream reads them). A reply that cannot be opened or read, or is
// not a regular file, or is reached through a link the link rule refuses,
// offers none. Memory stays bounded whatever the reply's
// size: its tail is found from the end backwards (FindLastLines) and only
// the phrases are kept.
std::vector<std::string> ReadQuotedLines(const platform::FilePath& reply_path,
                                         config::TextMode mode);

}  // namespace pelko::editor
