// Alt-A: a tag-phrase taken from the reply. The reply's quoted lines
// (ReadQuotedLines) are offered in the pick window; the one taken is added as
// F2 adds a typed text.
#pragma once

#include "editor/editor_state.h"

namespace pelko::editor {

// A full list is refused before anything is read ("Tag-Phrase list is full"),
// a reply without a quoted line with "No quoted lines in the reply". Enter on
// an entry adds it (AddPhraseText: the same refusals, and the list shows the
// new phrase); Esc changes nothing. Returns whether a phrase was added.
bool AdoptPhrase(EditorState& state);

}  // namespace pelko::editor
