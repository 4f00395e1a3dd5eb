#include "editor/key_table.h"

#include <algorithm>
#include <array>

#include "editor/help_window.h"
#include "editor/layout_commands.h"
#include "editor/load_sig_command.h"
#include "editor/phrase_commands.h"
#include "editor/phrase_list.h"
#include "editor/reply_view.h"
#include "editor/sig_access.h"
#include "editor/tag_line_command.h"
#include "screen/keys.h"

namespace pelko::editor {

namespace {

namespace scan = screen::scan;

bool Help(EditorState& s) {
  ShowHelp(s.screen, s.page, s.popup_image, s.keys, s.record.HelpColor);
  return true;
}

bool Add(EditorState& s) {
  uint16_t count_before = PhraseCount(s);
  AddPhrase(s.screen, s.page, s.prompt, s.popup_image, s.record.PromptColor, s.record.MessageColor,
            s.phrases);
  if (PhraseCount(s) == count_before) return false;
  AfterAddPhrase(s);
  return true;
}

bool Edit(EditorState& s) {
  if (s.CurrentPhrase == 0 || s.CurrentPhrase > PhraseCount(s)) return false;
  EditPhrase(s.screen, s.page, s.prompt, s.popup_image, s.record.PromptColor, s.record.MessageColor,
             s.phrases, s.CurrentPhrase);
  return true;
}

bool View(EditorState& s) {
  ViewReply(s.screen, s.page, s.popup_image, s.keys, s.record.ViewFrameColor,
            s.record.ViewTextColor, s.reply_view, s.reply_name);
  return true;
}

// Whatever the command did, the ruler and the right margin start afresh.
bool LoadSig(EditorState& s) {
  LoadSigCommand(s.screen, s.page, s.prompt, s.popup_image, s.record.PromptColor,
                 s.record.MessageColor, s.record, s.layout.CharSet, s.block, s.TagLineShown,
                 s.SigFileName);
  AfterLoadSig(s);
  return true;
}

bool TagLineOnOff(EditorState& s) {
  ToggleTagLineOnScreen(s);
  return true;
}

// Not offered while the record has no tag-line.
bool TagLineText(EditorState& s) {
  if (s.record.TagLine.empty()) return false;
  ChangeTagLine(s.screen, s.page, s.prompt, s.record.PromptColor, s.record, s.layout.CharSet,
                s.block, s.TagLineShown);
  return true;
}

bool Select(EditorState& s) {
  return SelectPhrase(s);
}

bool Search(EditorState& s) {
  uint16_t current_before = s.CurrentPhrase;
  SearchPhrases(s.screen, s.page, s.prompt, s.popup_image, s.record.PromptColor,
                s.record.MessageColor, s.phrases, s.SearchText, s.ListTop, s.CurrentPhrase);
  return AfterSearchPhrases(s, current_before);
}

bool Sign(EditorState&) {
  return true;
}

bool LeaveUnsigned(EditorState& s) {
  s.SignFlag = false;
  return true;
}

bool RandomAndSign(EditorState& s) {
  PickRandomPhrase(s);
  return true;
}

template <void (*Move)(EditorState&)>
bool ListKey(EditorState& s) {
  Move(s);
  return true;
}

using R = PassRule;

constexpr auto kKeyTable = std::to_array<KeyCommand>({
    {scan::kF1, "F1", Help, R::kNone},
    {scan::kF1 + 1, "F2", Add, R::kRecomposeIfDone},
    {scan::kShiftF1 + 1, "Shift-F2", Edit, R::kRecompose},
    {scan::kF1 + 2, "F3", View, R::kNone},
    {scan::kF1 + 3, "F4", LoadSig, R::kRecompose},
    {scan::kF1 + 4, "F5", ToggleCharSet, R::kRecompose},
    {scan::kF1 + 5, "F6", RaiseBorder, R::kRecomposeIfDone},
    {scan::kShiftF1 + 5, "Shift-F6", LowerBorder, R::kRecomposeIfDone},
    {scan::kCtrlF1 + 5, "Ctrl-F6", ToggleBorder, R::kRecompose},
    {scan::kF1 + 6, "F7", TagLineOnOff, R::kNone},
    {scan::kShiftF1 + 6, "Shift-F7", TagLineText, R::kRecomposeIfDone},
    {scan::kF1 + 7, "F8", CycleAlignment, R::kRecompose},
    {scan::kShiftF1 + 7, "Shift-F8", ToggleFormat, R::kRecompose},
    {scan::kF1 + 8, "F9", Select, R::kRecompose},
    {scan::kShiftF1 + 8, "Shift-F9", Search, R::kRecomposeIfDone},
    {scan::kF1 + 9, "F10", Sign, R::kLeave},
    {scan::kShiftF1 + 9, "Shift-F10", LeaveUnsigned, R::kLeave},
    {scan::kCtrlF1 + 9, "Ctrl-F10", RandomAndSign, R::kLeave},
    {scan::kAltR, "Alt-R", RandomAndSign, R::kLeave},
    {scan::kUp, "Up", ListKey<ListUp>, R::kNone},
    {scan::kDown, "Down", ListKey<ListDown>, R::kNone},
    {scan::kPgUp, "PgUp", ListKey<ListPageUp>, R::kNone},
    {scan::kPgDn, "PgDn", ListKey<ListPageDown>, R::kNone},
    {scan::kHome, "Home", ListKey<ListHome>, R::kNone},
    {scan::kEnd, "End", ListKey<ListEnd>, R::kNone},
    {scan::kLeft, "Left", MoveRightMarginLeft, R::kRecomposeIfDone},
    {scan::kRight, "Right", MoveRightMarginRight, R::kRecomposeIfDone},
    {scan::kCtrlLeft, "Ctrl-Left", MoveLeftMarginLeft, R::kRecomposeIfDone},
    {scan::kCtrlRight, "Ctrl-Right", MoveLeftMarginRight, R::kRecomposeIfDone},
});

}  // namespace

std::span<const KeyCommand> EditorKeyTable() {
  return kKeyTable;
}

const KeyCommand* FindKeyCommand(uint8_t scan_code) {
  auto it = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                         [scan_code](const KeyCommand& c) { return c.scan == scan_code; });
  return it == kKeyTable.end() ? nullptr : &*it;
}

PassOutcome DispatchScan(EditorState& state, uint8_t scan_code) {
  const KeyCommand* command = FindKeyCommand(scan_code);
  if (command == nullptr) return PassOutcome::kNone;
  bool done = command->run(state);
  switch (command->rule) {
    case PassRule::kNone:
      return PassOutcome::kNone;
    case PassRule::kRecompose:
    case PassRule::kRecomposeIfDone:
      return done ? PassOutcome::kRecompose : PassOutcome::kNone;
    case PassRule::kLeave:
      return PassOutcome::kLeave;
  }
  return PassOutcome::kNone;
}

void PickRandomPhrase(EditorState& state) {
  uint16_t count = PhraseCount(state);
  if (count == 0 || !state.random) return;
  state.CurrentPhrase = static_cast<uint16_t>(state.random(count) % count + 1);
}

}  // namespace pelko::editor
