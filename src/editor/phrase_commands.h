// The tag-phrase commands: add a phrase (F2), edit the phrase placed in the
// block (Shift-F2) and search the phrases for a text (Shift-F9). Each asks
// for its text in a prompt window; they draw nothing else but the message box.
#pragma once

#include <cstdint>

#include "screen/display.h"
#include "screen/line_editor.h"
#include "screen/screen.h"
#include "screen/short_string.h"

namespace pelko::sig {
struct TagPhraseList;
}  // namespace pelko::sig

namespace pelko::editor {

// Appends the typed text as phrase PhraseCount + 1 and sets PhrasesModified;
// the caller tells whether a phrase was added by the count. Leading bytes of
// 32 or less are dropped from the text, as the tag-phrase file would drop
// them when read back; a text that is empty then adds nothing, one that
// begins with ";" (a comment in the file) is refused with a message, and so
// is any text while the list is full.
void AddPhrase(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
               screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
               sig::TagPhraseList& phrases);

// Edits phrase CurrentPhrase (the one placed in the block, not the
// highlighted one). A changed text replaces it under the same rules as an
// added one and sets PhrasesModified; an emptied or unchanged text leaves it.
// A CurrentPhrase outside 1 .. PhraseCount does nothing.
void EditPhrase(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
                sig::TagPhraseList& phrases, uint16_t CurrentPhrase);

// Asks for a text (starting from SearchText), keeps it upper-cased in
// SearchText and looks for it, case-blind for a to z, in phrases start to
// PhraseCount, without wrapping round. Found: CurrentPhrase is its number.
// Not found (an empty list or a start past the end included): "Text not
// found" and CurrentPhrase stays. An empty prompt changes nothing.
void SearchPhrases(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                   screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
                   const sig::TagPhraseList& phrases, ShortString<255>& SearchText, uint16_t start,
                   uint16_t& CurrentPhrase);

}  // namespace pelko::editor
