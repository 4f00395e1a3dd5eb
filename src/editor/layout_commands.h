// The layout commands of the sig block: the two phrase margins (shown as
// markers on the ruler, row 2), the border height, the border itself, the
// character set, the alignment and the phrase format, with their indicators
// on row 24. Each command returns whether it did something; the key table
// says which of them then recompose the block.
#pragma once

#include "editor/editor_state.h"

namespace pelko::editor {

// Row 24: "Extended" / " 7-Bits " at column 20, "Tag-Phrase Format" or 17
// blanks at column 59.
void DrawFormatAndCharSetIndicators(EditorState& state);
// Row 24, column 50: "Left  ", "Center" or "Right ".
void DrawAlignmentIndicator(EditorState& state);
// Row 24, columns 33 to 42: the block's lines as "N lines" ("1 line");
// above kNewsLines in the status colour's highlight and marked with "!",
// since news readers refuse or warn at a longer signature.
inline constexpr int kNewsLines = 4;
void DrawLineCountIndicator(EditorState& state);
// 0x1F at DividerColumn + PhraseLeft and at PhraseRight - 2 of row 2. A
// marker whose column falls outside the row (a sig wider than the block) is
// not drawn.
void DrawMarginMarkers(EditorState& state);

// Margins: Left and Right move the right margin, Ctrl-Left and Ctrl-Right the
// left one, each by one column while the margins stay apart and inside the
// block.
bool MoveRightMarginLeft(EditorState& state);
bool MoveRightMarginRight(EditorState& state);
bool MoveLeftMarginLeft(EditorState& state);
bool MoveLeftMarginRight(EditorState& state);

// F6 / Shift-F6: one blank inner line more or less, with the border on, the
// block between its own lines and 10.
bool RaiseBorder(EditorState& state);
bool LowerBorder(EditorState& state);
// Ctrl-F6: border on or off; the block is reloaded and rebuilt from the sig
// file, the tag-line back as the record stores it.
bool ToggleBorder(EditorState& state);
// F5: the other character set; a bordered block is redrawn in it.
bool ToggleCharSet(EditorState& state);
// F8: Left, Center, Right in turn.
bool CycleAlignment(EditorState& state);
// Shift-F8: phrase format on or off.
bool ToggleFormat(EditorState& state);

// After every F4: the ruler loses both markers and PhraseRight goes back to
// LineWidth. The caller recomposes.
void AfterLoadSig(EditorState& state);

}  // namespace pelko::editor
