// The editor's calls into the composition, with the pieces of its state:
// phrase count and text, placement, and the block operations the commands
// use. Message boxes raised by the composition go to the editor's own.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/message_box.h"
#include "sig/char_set.h"
#include "sig/phrase_list.h"
#include "sig/placement.h"
#include "sig/sig_block.h"
#include "sig/tag_line.h"

namespace pelko::editor {

inline uint16_t PhraseCount(const EditorState& state) {
  return state.phrases.PhraseCount();
}

// Phrase n, or nothing when the list has no such phrase.
inline std::string_view PhraseText(const EditorState& state, uint16_t n) {
  if (!sig::HasPhrase(state.phrases, n)) return {};
  return sig::ReadPhrase(state.phrases, n).view();
}

inline sig::ShowMessageFn MessageBoxOf(EditorState& state) {
  return [&state](std::string_view text) {
    ShowMessage(state.screen, state.page, state.popup_image, state.record.MessageColor, text);
  };
}

// Places CurrentPhrase; a number the list does not have places no text.
inline void PlaceCurrent(EditorState& state) {
  sig::PlacePhrase(state.block, state.record, state.layout, state.TagLineShown, state.phrases,
                   state.CurrentPhrase, state.AutoMode, MessageBoxOf(state));
}

inline int BlockLineCount(const EditorState& state) {
  return state.block.LineCount;
}
inline std::string_view BlockLine(const EditorState& state, int i) {
  return state.block.Line(i).view();
}
inline ShortString<255>& BlockLineRef(EditorState& state, int i) {
  return state.block.Line(i);
}

inline void ToggleTagLineOnScreen(EditorState& state) {
  sig::ToggleTagLine(state.block, state.record, state.layout.CharSet, state.TagLineShown,
                     state.screen, state.page);
}

// The block afresh from the sig file in use.
inline void ReloadSig(EditorState& state) {
  sig::LoadSig(state.block, state.SigFileName.view());
  sig::RebuildSigBlock(state.block, state.record, state.layout.CharSet, state.TagLineShown);
}

inline void RedrawBorder(EditorState& state) {
  sig::RedrawBorderSet(state.block, state.record, state.layout.CharSet, state.TagLineShown,
                       MessageBoxOf(state));
}

}  // namespace pelko::editor
