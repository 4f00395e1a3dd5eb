/*
 * Maps scan codes to editor commands through one constant table. DispatchScan looks up the entry,
 * runs its command on the editor state and turns the entry's rule and the command's result into
 * what the pass does next. The commands themselves live elsewhere; this code decides only which
 * one runs and what follows it.
 */
#include "editor/key_table.h"

#include <algorithm>
#include <array>

#include "editor/adopt_phrase.h"
#include "editor/help_window.h"
#include "editor/layout_commands.h"
#include "editor/load_sig_command.h"
#include "editor/phrase_browser.h"
#include "editor/phrase_commands.h"
#include "editor/reply_view.h"
#include "editor/run_editor.h"
#include "editor/tag_line_command.h"
#include "screen/keys.h"

namespace pelko::editor {

namespace {

namespace scan = screen::scan;
using R = PassOutcome;

// Function keys have consecutive scan codes within each shift group, so Fn is the group's F1 code
// plus n - 1: F8 is 0x3B + 7 = 0x42. Scan codes must be unique, because the lookup stops at the
// first match.
constexpr auto kKeyTable = std::to_array<KeyCommand>({
    {scan::kF1, "F1", ShowHelp, R::kNone},
    {scan::kF1 + 1, "F2", AddPhrase, R::kRecompose},
    {scan::kShiftF1 + 1, "Shift-F2", EditPhrase, R::kRecompose},
    {scan::kF1 + 2, "F3", ViewReply, R::kNone},
    {scan::kF1 + 3, "F4", LoadSigCommand, R::kRecompose},
    {scan::kF1 + 4, "F5", ToggleCharSet, R::kRecompose},
    {scan::kF1 + 5, "F6", RaiseBorder, R::kRecompose},
    {scan::kShiftF1 + 5, "Shift-F6", LowerBorder, R::kRecompose},
    {scan::kCtrlF1 + 5, "Ctrl-F6", ToggleBorder, R::kRecompose},
    {scan::kF1 + 6, "F7", ToggleTagLine, R::kNone},
    {scan::kShiftF1 + 6, "Shift-F7", ChangeTagLine, R::kRecompose},
    {scan::kF1 + 7, "F8", CycleAlignment, R::kRecompose},
    {scan::kShiftF1 + 7, "Shift-F8", ToggleFormat, R::kRecompose},
    {scan::kF1 + 8, "F9", SelectPhrase, R::kRecompose},
    {scan::kShiftF1 + 8, "Shift-F9", SearchPhrases, R::kRecompose},
    {scan::kF1 + 9, "F10", Sign, R::kLeave},
    {scan::kShiftF1 + 9, "Shift-F10", LeaveUnsigned, R::kLeave},
    {scan::kCtrlF1 + 9, "Ctrl-F10", PickRandomPhrase, R::kLeave},
    {scan::kAltR, "Alt-R", PickRandomPhrase, R::kLeave},
    {scan::kUp, "Up", ListUp, R::kNone},
    {scan::kDown, "Down", ListDown, R::kNone},
    {scan::kPgUp, "PgUp", ListPageUp, R::kNone},
    {scan::kPgDn, "PgDn", ListPageDown, R::kNone},
    {scan::kHome, "Home", ListHome, R::kNone},
    {scan::kEnd, "End", ListEnd, R::kNone},
    {scan::kLeft, "Left", MoveRightMarginLeft, R::kRecompose},
    {scan::kRight, "Right", MoveRightMarginRight, R::kRecompose},
    {scan::kCtrlLeft, "Ctrl-Left", MoveLeftMarginLeft, R::kRecompose},
    {scan::kCtrlRight, "Ctrl-Right", MoveLeftMarginRight, R::kRecompose},
    {scan::kAltA, "Alt-A", AdoptPhrase, R::kRecompose},
});

}  // namespace

std::span<const KeyCommand> EditorKeyTable() {
  return kKeyTable;
}

const KeyCommand* FindKeyCommand(uint8_t scan_code) {
  auto it = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                         [scan_code](const KeyCommand& c) { return c.scan == scan_code; });
  // The pointer leads into the static table, so it stays valid for the whole run.
  return it == kKeyTable.end() ? nullptr : &*it;
}

PassOutcome DispatchScan(EditorState& state, uint8_t scan_code) {
  const KeyCommand* command = FindKeyCommand(scan_code);
  if (command == nullptr) return PassOutcome::kNone;
  bool done = command->run(state);
  // Only kRecompose depends on the command's result: F9 on an empty list returns false and gives
  // kNone. A kLeave key ends the editor whatever its command returns.
  if (command->rule == PassOutcome::kRecompose && !done) return PassOutcome::kNone;
  return command->rule;
}

}  // namespace pelko::editor
