// The tag-phrase browser: the list window (columns 1-78, rows 14-21)
// with its fixed highlight row 14, the scroll bar in column 79 and the two
// scroll arrows, and the list keys. The phrase in the highlight row is
// ListTop; Enter and F9 make it CurrentPhrase.
//
// An empty list is allowed: the window stays empty, the bar has no thumb,
// and no key here changes anything.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace pelko::editor {

// On editor entry, after ListSpan := 7 and CurrentPhrase := ListTop: ListSpan
// fits the list, ListTop lies in 1 .. PhraseCount - ListSpan, and
// CurrentPhrase in 1 .. PhraseCount (a stored 0 becomes 1, a number past the
// list its last phrase). On an empty list ListSpan and ListTop are 0 and
// CurrentPhrase keeps the stored number, so that it goes back to the record
// as it came.
void ClampListOnEntry(EditorState& state);

// Full redraw of the list window.
void DrawPhraseList(EditorState& state);
// The highlight row in SelectColor, padded to 78 columns; its text kept in
// highlight_text. Rows show a phrase in the mode of the run: its bytes as
// CP437 in PC mode, as UTF-8 in Unicode mode.
void DrawHighlightRow(EditorState& state);
// Track of 0xB0 in column 79, rows 14-21, and the thumb 0xDB.
void DrawScrollBar(EditorState& state);
// 0x18 at (79, 13) and 0x19 at (79, 22) in ArrowColor.
void DrawScrollArrows(EditorState& state);

// The list keys; none asks for a recompose. Each returns whether the list
// moved. Up and Down scroll the window by one line and write at most one
// row; the others redraw the whole list.
bool ListUp(EditorState& state);
bool ListDown(EditorState& state);
bool ListPageUp(EditorState& state);
bool ListPageDown(EditorState& state);
bool ListHome(EditorState& state);
bool ListEnd(EditorState& state);

// Enter and F9: CurrentPhrase := ListTop. Returns whether the block is to be
// recomposed (not on an empty list).
bool SelectPhrase(EditorState& state);

// Ctrl-F10, Alt-R and AutoMode: CurrentPhrase := a random phrase number,
// none of those the recent picks hold (PickUnrepeated), and the pick
// remembered there. Returns false, with nothing picked, on an empty list.
bool PickRandomPhrase(EditorState& state);

// After AddPhrase appended a phrase: the new phrase becomes ListTop and
// CurrentPhrase and stands alone in the highlight row.
void AfterAddPhrase(EditorState& state);
// Phrase number (one the list has) at the top of the window, the list redrawn.
void ShowAtTop(EditorState& state, uint16_t number);

}  // namespace pelko::editor
