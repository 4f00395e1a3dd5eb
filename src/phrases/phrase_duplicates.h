// When two tag-phrases count as the same one, so that the list never gets a
// phrase twice: without regard to case (Unicode case folding, in PC mode of
// the CP437 characters) and with every run of blanks taken as one blank. Blanks at either
// end do not count: the file drops leading ones, and trailing ones never show.
// F2, Alt-A and pelko-import all ask this rule; the search's key, whose
// folding it shares, is here too.
#pragma once

#include <string>
#include <string_view>

#include "config/config_record.h"
#include "phrases/phrase_list.h"

namespace pelko::phrases {

// What a search compares: PC mode the text upper-cased for a to z; Unicode
// mode its case folding (NFC; bytes that are not UTF-8 read as CP437).
std::string SearchKey(config::TextMode mode, std::string_view text);

// The Unicode-mode SearchKey of text (PC mode: of its CP437 characters)
// with each run of blanks (space or tab) made one space and none left at
// either end.
std::string DuplicateKey(config::TextMode mode, std::string_view text);

// Whether a phrase of the list has the DuplicateKey of text.
bool HoldsPhrase(const TagPhraseList& phrases, std::string_view text, config::TextMode mode);

}  // namespace pelko::phrases
