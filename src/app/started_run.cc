#include "app/started_run.h"

#include <utility>

#include "config/record_names.h"
#include "editor/main_screen.h"
#include "editor/reply_view.h"
#include "phrases/phrase_list.h"
#include "phrases/recent_picks_file.h"
#include "platform/files.h"
#include "sig/sig_block.h"

namespace pelko::app {

void StartRun(editor::EditorState& state, StartedRun& started, bool second_page,
              platform::FilePath reply_path, std::string reply_shown_name) {
  screen::Screen& screen = state.screen;
  started.SecondPage = second_page;
  state.page = second_page ? 1 : 0;
  screen.GetCursor(state.page, started.cursor_column, started.cursor_row);
  started.cursor_shape = screen.GetCursorShape(state.page);
  screen.SetCursorShape(screen::HiddenCursor);
  // With the second page the user's page 0 is neither read nor written
  // until the end shows it again. A run without a terminal draws nothing
  // and so has nothing to give back.
  if (second_page) {
    screen.ShowPage(1);
  } else if (!state.unattended) {
    screen.SaveScreen(0, started.user_screen.image());
  }
  if (!state.unattended) editor::DrawMainScreen(screen, state.page, state.record);

  const config::NamedFile phrases =
      config::FindBesideRecord(state.record.PhraseFile.view(), state.record_directory);
  const config::NamedFile sig =
      config::FindBesideRecord(state.SigFileName.view(), state.record_directory);
  started.unloaded.clear();
  if (!sig.found && !state.SigFileName.empty()) {
    started.unloaded.push_back(
        config::NotFoundLine("sig", state.SigFileName.view(), state.record_directory));
  }
  started.phrase_file_not_found.clear();
  if (!phrases.found && !state.record.PhraseFile.empty()) {
    started.phrase_file_not_found =
        config::NotFoundLine("tag-phrase", state.record.PhraseFile.view(), state.record_directory);
  }
  started.unreadable = false;

  state.phrase_file = phrases.path;
  state.phrases.PhrasesModified = false;
  // A file that is there but cannot be read supplies nothing, as one that
  // is not there; the user is told why the block lacks it.
  const Status phrases_read =
      phrases::LoadPhraseList(state.phrases, state.phrase_file, state.mode());
  if (phrases.found && !phrases_read.ok()) {
    started.unloaded.push_back("tag-phrase file not read: " + phrases_read.message());
    started.unreadable = true;
  }
  started.recent_picks_file =
      phrases::RecentPicksFileFor(started.state_directory, state.phrase_file);
  state.recent_picks = phrases::LoadRecentPicks(started.recent_picks_file);
  const Status sig_read = sig::LoadSig(state.block, sig.path, state.mode());
  if (sig.found && !sig_read.ok()) {
    started.unloaded.push_back("sig file not read: " + sig_read.message());
    started.unreadable = true;
  }
  state.reply_path = std::move(reply_path);
  state.reply_shown_name = std::move(reply_shown_name);
  editor::LoadReplyView(state.reply_path, state.reply_view, state.mode());
}

Status EndRun(editor::EditorState& state, StartedRun& started) {
  screen::Screen& screen = state.screen;
  // A failed write does not stop the end of the run; the caller reports it.
  started.PhraseNumber = state.CurrentPhrase;
  const uint16_t loaded_count = state.phrases.loaded_count;
  Status saved = phrases::SavePhraseList(state.phrases, state.phrase_file, state.mode(),
                                         started.PhraseNumber, started.faults);
  // A phrase added in the run that did not reach the file is no number for
  // the record: it keeps the one it had.
  if (!saved.ok() && started.PhraseNumber > loaded_count) {
    started.PhraseNumber = state.record.PhraseNumber;
  }
  // The run's own save may have made the file it did not find.
  if (!started.phrase_file_not_found.empty() && saved.ok() && platform::Exists(state.phrase_file)) {
    started.phrase_file_not_found.clear();
  }
  if (started.keep_picks) {
    phrases::SaveRecentPicks(started.recent_picks_file, state.recent_picks, started.faults);
  }
  if (started.SecondPage) {
    screen.ShowPage(0);
  } else if (!state.unattended) {
    screen.RestoreScreen(0, started.user_screen.image());
  }
  screen.SetCursorShape(started.cursor_shape);
  screen.SetCursor(state.page, started.cursor_column, started.cursor_row);
  return saved;
}

}  // namespace pelko::app
