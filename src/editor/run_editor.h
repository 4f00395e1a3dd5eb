// The editor loop: shows the sig block with its current tag-phrase and the
// phrase list, reads keys and dispatches them, until the user signs or
// leaves without signing.
#pragma once

#include "editor/editor_state.h"

namespace pelko::editor {

inline constexpr std::string_view kExitQuestion =
    "Do you want to exit without adding a sig-block? (Y/N)";

// Runs the editor once. Preconditions: the main screen is drawn, the block
// is built, ListTop holds the stored PhraseNumber, the layout holds its start
// values. On return state.SignFlag says whether the block, as last composed
// on screen, is to be appended; the screen still shows the editor, and
// CurrentPhrase, CharSet, FormatActive, TagLineShown, the record's BorderOn,
// the block's LineCount and SigFileName hold what the run stores back.
// unattended, a phrase too large for the border gives way to one that fits
// (PlaceFittingPhrase); when none does, the editor leaves unsigned at once.
// A key wait may never return: on a terminal, a hang-up (the terminal lost)
// or a stopping signal gives the terminal back and ends the process there
// with 128 + the signal's number. The caller registers beforehand what must
// still be stored then (the terminal's before_hangup_exit, PelkoOptions'
// on_hangup); nothing after this call runs.
void RunEditor(EditorState& state);

// Places CurrentPhrase again (when the list has it) and rewrites the block
// rows 3 to 12: lines 1 to LineCount, the rows below cleared.
void RecomposeBlock(EditorState& state);

// F10: the editor leaves and signs.
bool Sign(EditorState& state);
// Shift-F10: the editor leaves without signing, once the exit question is
// answered "Y".
bool LeaveUnsigned(EditorState& state);

// The exit question on Esc and Shift-F10. Returns true when the answer is
// "Y" (the editor leaves without signing); otherwise the screen under the
// question is restored.
bool AskExitWithoutSigning(EditorState& state);

}  // namespace pelko::editor
