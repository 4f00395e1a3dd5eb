// When two tag-phrases count as the same one, so that the list never gets a
// phrase twice: without regard to case (Unicode case folding, in PC mode of
// the CP437 characters) and with every run of blanks taken as one blank. Blanks at either
// end do not count: the file drops leading ones, and trailing ones never show.
#pragma once

#include <string>
#include <string_view>

#include "config/config_record.h"
#include "sig/phrase_list.h"

namespace pelko::editor {

// The Unicode-mode SearchKey of text (PC mode: of its CP437 characters)
// with each run of blanks (space or tab) made one space and none left at
// either end.
std::string DuplicateKey(config::TextMode mode, std::string_view text);

// Whether a phrase of the list has the DuplicateKey of text.
bool HoldsPhrase(const sig::TagPhraseList& phrases, std::string_view text, config::TextMode mode);

}  // namespace pelko::editor
