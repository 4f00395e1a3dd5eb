/*
 * Composes the sig block, draws it and then runs one pass per key over a shared EditorState. A
 * pass redraws the indicators, reads a key and ends in a PassOutcome: nothing, recompose, or
 * leave. SignFlag starts true, and leaving with it false first asks the exit question. An
 * unattended run returns before any drawing or key wait.
 */
#include "editor/run_editor.h"

#include <algorithm>

#include "base/strings.h"
#include "editor/block_rows.h"
#include "editor/key_table.h"
#include "editor/layout_commands.h"
#include "editor/main_screen_layout.h"
#include "editor/phrase_browser.h"
#include "editor/unattended_phrase.h"
#include "screen/keys.h"

namespace pelko::editor {

namespace {

constexpr screen::Rect kQuestionBox{12, 8, 68, 10};
// The box and its shadow.
constexpr screen::Rect kQuestionCovered{12, 8, 69, 11};

void WriteBlockLines(EditorState& state, int last_line) {
  for (int i = 1; i <= last_line; ++i) {
    PutBlockLine(state.screen, state.page, state.record.SigColor, BlockRow(i), state.block.Line(i));
  }
}

// Enter: the same as F9.
PassOutcome SelectOutcome(EditorState& state) {
  return SelectPhrase(state) ? PassOutcome::kRecompose : PassOutcome::kNone;
}

}  // namespace

void RecomposeBlock(EditorState& state) {
  // Must come before the count is taken, since placing the phrase can change LineCount.
  state.PlaceCurrentPhrase();
  int count = std::min<int>(state.block.LineCount, kBlockRows);
  WriteBlockLines(state, count);
  // With five lines, rows 3 to 7 are written and rows 8 to 12 cleared in the block's colour.
  if (count < kBlockRows) {
    state.screen.ScrollUp(0, state.record.SigColor,
                          screen::Rect{1, BlockRow(count + 1), 78, kBlockBottomRow});
  }
}

bool Sign(EditorState&) {
  return true;
}

bool LeaveUnsigned(EditorState& state) {
  state.SignFlag = false;
  return true;
}

bool AskExitWithoutSigning(EditorState& state) {
  screen::Screen& screen = state.screen;
  uint8_t colour = state.record.MessageColor;
  screen.SaveRect(state.page, kQuestionCovered, state.popup_image.image());
  screen.DrawBox(state.page, kQuestionBox, colour);
  screen.DrawShadow(state.page, kQuestionBox);
  screen.PutString(state.page, colour, 14, 9, kExitQuestion);
  // An extended key reads as 0 here and so counts as no; its scan code stays pending for the
  // loop's next read.
  if (UpcaseChar(ReadKey(screen, state.keys)) == 'Y') return true;
  screen.RestoreRect(state.page, kQuestionCovered, state.popup_image.image());
  return false;
}

void RunEditor(EditorState& state) {
  state.ListSpan = 7;
  state.SignFlag = true;
  state.CurrentPhrase = state.ListTop;
  ClampListOnEntry(state);
  if (state.unattended) {
    // Nobody sees this run's screen: the block is composed and the next
    // phrase picked, and nothing is drawn.
    if (!PlaceFittingPhrase(state)) {
      state.SignFlag = false;
      return;
    }
    PickRandomPhrase(state);
    return;
  }
  state.PlaceCurrentPhrase();
  WriteBlockLines(state, kBlockRows);
  DrawPhraseList(state);
  DrawScrollArrows(state);

  for (;;) {
    DrawFormatAndCharSetIndicators(state);
    DrawHighlightRow(state);
    DrawMarginMarkers(state);
    DrawScrollBar(state);
    DrawAlignmentIndicator(state);
    DrawLineCountIndicator(state);

    PassOutcome outcome = PassOutcome::kNone;
    uint16_t key = 0;
    if (state.AutoMode) {
      // The block is already composed, so this pick changes only the number kept for the next run.
      PickRandomPhrase(state);
      outcome = PassOutcome::kLeave;
    } else {
      const uint8_t code = ReadKey(state.screen, state.keys);
      key = state.keys.key;
      if (screen::IsEnterKey(key)) {
        outcome = SelectOutcome(state);
      } else if (code == 0) {
        // A zero announces an extended key; the second read fetches its scan code.
        outcome = DispatchScan(state, ReadKey(state.screen, state.keys));
      }
    }
    if (screen::IsEscKey(key)) {
      state.SignFlag = false;
      outcome = PassOutcome::kLeave;
    }
    if (outcome == PassOutcome::kRecompose) RecomposeBlock(state);
    if (outcome == PassOutcome::kLeave && !state.SignFlag) {
      if (!AskExitWithoutSigning(state)) {
        // Needed because Sign does not set the flag: a later F10 would otherwise ask again.
        state.SignFlag = true;
        outcome = PassOutcome::kNone;
      }
    }
    if (outcome == PassOutcome::kLeave) return;
  }
}

}  // namespace pelko::editor
