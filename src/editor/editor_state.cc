/*
 * Connects the editor's shared state with the record, the phrase list and the placement code. At
 * load, TakeWorkingValues fills the state; during the run, commands place the current phrase
 * through PlacementOfPhrase; at the end, FoldBackValuesOf collects what goes back to the record.
 */
#include "editor/editor_state.h"

#include "config/record_names.h"
#include "editor/message_box.h"

namespace pelko::editor {

std::string_view EditorState::PhraseText(uint16_t n) const {
  if (!phrases::HasPhrase(phrases, n)) return {};
  return phrases::ReadPhrase(phrases, n).view();
}

// Whether the run is unattended is decided here, once, but the popup and colour are read at each
// message. The returned function refers to state, which must outlive it.
sig::ShowMessageFn ShowMessageFor(EditorState& state) {
  if (state.unattended) return [](std::string_view) {};
  return [&state](std::string_view text) {
    ShowMessage(state.popup(), state.record.MessageColor, text);
  };
}

sig::PlacementArgs EditorState::PlacementOfPhrase() {
  return {.block = block,
          .record = record,
          .layout = layout,
          .TagLineShown = TagLineShown,
          .AutoMode = AutoMode,
          .show_message = ShowMessageFor(*this)};
}

void EditorState::PlaceCurrentPhrase() {
  sig::PlacePhrase(PlacementOfPhrase(), phrases, CurrentPhrase);
}

// A number the list does not have answers false: nothing is certain about it, and
// PlaceCurrentPhrase can still be called.
bool EditorState::CurrentPhraseCertainlyTooLarge() {
  if (!phrases::HasPhrase(phrases, CurrentPhrase)) return false;
  return sig::CertainlyTooLarge(PlacementOfPhrase(),
                                phrases::ReadPhrase(phrases, CurrentPhrase).view());
}

std::string EditorState::SigFileToOpen() const {
  return config::FindBesideRecord(SigFileName.view(), record_directory).path;
}

void TakeWorkingValues(EditorState& state, const config::WorkingValues& values) {
  state.SigFileName = values.SigFileName;
  state.block.LineWidth = values.LineWidth;
  state.layout.PhraseLeft = values.PhraseLeft;
  state.layout.PhraseRight = values.PhraseRight;
  // Alignment does not come from the values: it starts at left on each load.
  state.layout.Alignment = sig::kAlignLeft;
  state.layout.FormatActive = values.FormatActive;
  state.layout.CharSet = values.CharSet;
  state.ListTop = values.ListTop;
  state.ArrowColor = values.ArrowColor;
  state.TagLineShown = values.TagLineShown;
}

// A copy as of this call. ListTop, the margins and the alignment are not folded back.
config::FoldBackValues FoldBackValuesOf(const EditorState& state) {
  config::FoldBackValues values;
  values.TagLineShown = state.TagLineShown;
  values.LineCount = state.block.LineCount;
  values.FormatActive = state.layout.FormatActive;
  values.SigFileName = state.SigFileName;
  values.CurrentPhrase = state.CurrentPhrase;
  values.CharSet = state.layout.CharSet;
  return values;
}

}  // namespace pelko::editor
