// The tag-line commands: F7 takes the tag-line out of the block or puts it
// back, Shift-F7 retypes the record's TagLine and puts the new tag-line into
// the block.
#pragma once

#include "editor/editor_state.h"

namespace pelko::editor {

// F7: the block change of sig::ToggleTagLine, and the tag-line's screen row
// (line i is row i + 2 from column 1) cleared or rewritten in SigColor.
// Does not place the phrase. Returns whether the block changed.
bool ToggleTagLine(EditorState& state);

// Shift-F7. Not offered, and false returned, while record.TagLine is empty.
// A non-empty result is stored in TagLine (cut to 78; in Unicode mode the
// prompt takes only glyphs whose UTF-8 fits the 78 bytes); then the block's
// tag-line is rewritten, or, when none was shown and the block has fewer
// than 10 lines, added and TagLineShown turned on. The tag-line is added
// even when the prompt came back unchanged (Esc); an emptied text changes
// nothing. CharSet (0 or 12) picks the mark that frames the product name.
bool ChangeTagLine(EditorState& state);

}  // namespace pelko::editor
