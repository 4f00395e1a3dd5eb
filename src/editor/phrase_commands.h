// The tag-phrase commands: add a phrase (F2), edit the phrase placed in the
// block (Shift-F2) and search the phrases for a text (Shift-F9). Each asks
// for its text in a prompt window and returns whether the block is to be
// recomposed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pelko::editor {

// Both prompt in the run's mode (AskText): Unicode mode takes any glyph
// whose UTF-8 fits PhraseBytes.
//
// F2: while the list is full says so before the prompt (RefuseFullList);
// otherwise adds the typed text (AddPhraseText). Returns whether a phrase was
// added.
bool AddPhrase(EditorState& state);

// Appends text as phrase PhraseCount + 1 and sets PhrasesModified; the new
// phrase becomes ListTop and CurrentPhrase. Leading bytes of 32 or less are
// dropped from the text, as the tag-phrase file would drop them when read
// back; a text that is empty then adds nothing, one that begins with ";" (a
// comment in the file) is refused with a message, so is one that the list
// already holds (phrases::HoldsPhrase: "Tag-Phrase already in the list") and any text
// while the list is full. Returns whether a phrase was added.
bool AddPhraseText(EditorState& state, std::string_view text);

// While the list holds MaxPhrases: the message "Tag-Phrase list is full" and
// true, so that a command refuses before anything is asked for.
bool RefuseFullList(EditorState& state);

// Edits phrase CurrentPhrase (the one placed in the block, not the
// highlighted one). A changed text replaces it under the same rules as an
// added one and sets PhrasesModified; an emptied or unchanged text leaves it.
// A CurrentPhrase outside 1 .. PhraseCount does nothing and returns false.
bool EditPhrase(EditorState& state);

// The bytes a typed phrase may have: 255 in PC mode; in Unicode mode room
// for 255 characters of UTF-8, the list then keeping the first 255
// characters. A prompt takes a glyph only whole within them.
inline constexpr std::size_t PhraseBytes(config::TextMode mode) {
  return mode == config::TextMode::kPc ? 255 : 4 * 255;
}

// The first phrase from start to PhraseCount, without wrapping round, whose
// phrases::SearchKey holds key (itself a SearchKey of the same mode); 0 when none
// does.
uint16_t FindPhrase(const phrases::TagPhraseList& phrases, std::string_view key, uint16_t start,
                    config::TextMode mode = config::TextMode::kPc);

// Asks for a text (starting from SearchText), keeps it in SearchText (PC
// mode upper-cased, Unicode mode as typed) and looks for it from ListTop on
// (FindPhrase, case-blind). Found: it becomes CurrentPhrase and the list's
// top. Not found: "Text not found" and CurrentPhrase stays. An empty prompt
// changes nothing. Returns whether CurrentPhrase changed.
bool SearchPhrases(EditorState& state);

}  // namespace pelko::editor
