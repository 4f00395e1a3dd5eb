// Option A without a terminal: a tag-phrase too large for the border cannot
// show its warning and wait, so another phrase is signed in its place.
#pragma once

#include "editor/editor_state.h"

namespace pelko::editor {

// Places CurrentPhrase. When it is too large for the border, the warning
// with its number goes to state.warnings and the other phrases are placed in
// random order (state.random) until one fits, which becomes CurrentPhrase.
// Returns whether the block holds a phrase that fits (an empty list counts,
// as on a terminal); when none fits, CurrentPhrase is as it was, AutoMode is
// cleared and a second line says so.
bool PlaceFittingPhrase(EditorState& state);

}  // namespace pelko::editor
