// The start and the end of a run of the main program: the screen is taken
// over (what the user had is remembered), the main screen drawn and the
// three inputs loaded; at the end the tag-phrases are written back when they
// changed and the screen, page and cursor are given back as they were found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "editor/editor_state.h"
#include "phrases/recent_picks_file.h"
#include "platform/fault_plan.h"
#include "platform/file_path.h"
#include "screen/display.h"
#include "screen/saved_image.h"

namespace pelko::app {

// What the start remembers for the end. The user's screen image is used by
// nothing else.
struct StartedRun {
  // Set by the caller: where the recent random picks are kept; empty: the
  // run has no such memory.
  std::string state_directory;
  // Set by the caller: the faults a test plans for the writes at the end;
  // none in a program's run.
  const platform::FaultPlan* faults = nullptr;
  // The memory file of this run's tag-phrase file.
  phrases::RecentPicksFile recent_picks_file;
  // The files the record names that the start found nowhere
  // (config::NotFoundLine) or found but could not read, each told in one
  // line when the run ends; the tag-phrase file not found apart, since the
  // run may make it.
  std::vector<std::string> unloaded;
  std::string phrase_file_not_found;
  // A file was there but could not be read: option A signs nothing then.
  bool unreadable = false;
  // Set by the caller before the end: whether the random pick's memory is
  // written (not when the block signed with the pick did not reach the
  // reader).
  bool keep_picks = true;
  // Set by the end: the number of the user's phrase (CurrentPhrase) in the
  // tag-phrase file as written, for the record (the record's own when that
  // phrase was added in the run and the file could not be written).
  uint16_t PhraseNumber = 0;
  bool SecondPage = false;
  uint8_t cursor_column = 0;
  uint8_t cursor_row = 0;
  uint16_t cursor_shape = 0;
  screen::SavedImage user_screen;
};

// In this order: the page in use (1 with second_page, else 0) into
// state.page; cursor position and shape remembered; the cursor hidden; page
// 1 shown, or page 0 saved; DrawMainScreen; LoadPhraseList from the record's
// PhraseFile with its recent random picks (from started.state_directory), LoadSig
// from state.SigFileName, both names found from state.record_directory (the
// phrase file's kept in state.phrase_file, either one found nowhere or not
// read noted in started.unloaded), LoadReplyView from reply_path (kept in
// state.reply_path, with reply_shown_name in state.reply_shown_name for the
// view's titles), each read in the run's mode
// (state.mode(), the record's; the rewrite at the end uses the same).
// A file that cannot be read supplies nothing and keeps none of the others
// from being read. Precondition: the record and the
// working values are loaded into state (TakeWorkingValues).
void StartRun(editor::EditorState& state, StartedRun& started, bool second_page,
              platform::FilePath reply_path, std::string reply_shown_name);

// SavePhraseList to state.phrase_file (only when a phrase was added or edited, the
// run's changes are applied to the file as it is now, under its lock; the
// phrases are released in every case; started.PhraseNumber the number of
// state.CurrentPhrase in the file as written; a tag-phrase file made there
// no longer told as not found) and, with started.keep_picks, the recent
// random picks, when a pick changed them (a failure there is dropped); then page 0 shown again, or
// restored from the remembered image; then the cursor shape and position given back. Returns how
// the rewrite of the tag-phrase file went (on failure its message names the run's phrases), so that
// the caller can tell the user once the screen is given back.
Status EndRun(editor::EditorState& state, StartedRun& started);

}  // namespace pelko::app
