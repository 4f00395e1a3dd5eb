// The editor's composition state for one run: what the loop, the phrase
// browser, the layout commands and the phrase, tag-line, load-sig and view
// commands share. One instance is made by the start of the run and passed to
// every command explicitly; nothing of it is global.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "config/config_record.h"
#include "config/record_file.h"
#include "editor/key_read.h"
#include "editor/popup.h"
#include "editor/reply_view.h"
#include "phrases/phrase_list.h"
#include "phrases/recent_picks.h"
#include "platform/file_path.h"
#include "screen/display.h"
#include "screen/line_editor.h"
#include "screen/saved_image.h"
#include "screen/screen.h"
#include "sig/placement.h"
#include "sig/show_message.h"
#include "sig/sig_block.h"

namespace pelko::editor {

struct EditorState {
  EditorState(screen::Screen& on_screen, config::ConfigRecord& run_record, sig::SigBlock& run_block,
              phrases::TagPhraseList& run_phrases)
      : screen(on_screen), record(run_record), block(run_block), phrases(run_phrases) {}

  // Where everything is drawn: the page in use for the run.
  screen::Screen& screen;
  uint8_t page = 0;

  config::ConfigRecord& record;
  sig::SigBlock& block;
  phrases::TagPhraseList& phrases;
  // Head and tail of the reply file, loaded at the start of the run.
  ReplyView reply_view;
  // The reply: the path it opens by (the view at the start, Alt-A) and the
  // name the view's titles show (PC mode: upper-cased, cut to 255 bytes;
  // Unicode mode: as typed). Both set by the start of the run.
  platform::FilePath reply_path;
  std::string reply_shown_name;
  // How a rule of the rules file chose the record ("WORK.PKO, by pelko.rules
  // line 3"), shown at the foot of the reply view; empty when no rule chose.
  std::string chosen_by_rule;

  // Phrase browser. Invariant once the editor has entered, on a non-empty
  // list: 1 <= CurrentPhrase, ListTop <= PhraseCount. On an empty list
  // ListTop is 0 and CurrentPhrase keeps the stored number, which names no
  // phrase.
  uint16_t CurrentPhrase = 0;
  uint16_t ListTop = 0;
  uint16_t ListSpan = 7;
  std::string highlight_text;  // the highlight row as last written, for Up

  // Margins, alignment, format and the working character set (0 extended,
  // 12 the 7-bit set), as the placement reads them.
  sig::Layout layout;
  // Whether the block's last line is the tag-line.
  bool TagLineShown = false;

  bool AutoMode = false;
  // Option A where no key can be waited for (no terminal): the message box
  // shows nothing and a phrase too large for the border is not signed.
  bool unattended = false;
  // What an unattended run has to tell on standard error, each one line.
  std::vector<std::string> warnings;
  bool SignFlag = true;
  ShortString<255> SearchText;
  ShortString<255> SigFileName;
  // Where the record lives, with its trailing '/': the relative names it
  // holds are found beside it first (config::FindBesideRecord). Empty: in
  // the current directory only.
  std::string record_directory;
  // The tag-phrase file the run reads and writes, as StartRun found it.
  std::string phrase_file;
  uint8_t ArrowColor = 0;

  KeyReader keys;
  // Shared by every pop-up window; only one is open at a time.
  screen::SavedImage popup_image;
  screen::PromptState prompt;
  phrases::RandomPick random;
  // The tag-phrases the random pick gave lately, which it does not give again.
  phrases::RecentPicks recent_picks;

  // PC mode (code page 437, CR LF) or Unicode mode (UTF-8): the record's,
  // which the run never changes.
  config::TextMode mode() const { return config::TextModeOf(record); }
  uint16_t PhraseCount() const { return phrases.PhraseCount(); }
  // Phrase n, or nothing when the list has no such phrase.
  std::string_view PhraseText(uint16_t n) const;
  // Whether CurrentPhrase names a phrase of the list.
  bool HasCurrentPhrase() const { return CurrentPhrase >= 1 && CurrentPhrase <= PhraseCount(); }

  Popup popup() { return Popup{screen, page, popup_image}; }
  // The sig file SigFileName names, as found from the record's directory.
  std::string SigFileToOpen() const;

  // Places CurrentPhrase; a number the list does not have (an empty list
  // included) is composed as a phrase of blanks.
  void PlaceCurrentPhrase();
  // Can the current phrase be seen not to fit without placing it
  // (sig::CertainlyTooLarge)?
  bool CurrentPhraseCertainlyTooLarge();
  // What a placement of the current phrase writes into, reads and reports.
  sig::PlacementArgs PlacementOfPhrase();
};

// How the composition shows its warnings in this run: the editor's message
// box (ShowMessage), or nothing when unattended.
sig::ShowMessageFn ShowMessageFor(EditorState& state);

// The working values derived from the record at load go into the state;
// LineWidth becomes the block's.
void TakeWorkingValues(EditorState& state, const config::WorkingValues& values);

// What the store at the end of the run folds back into the record.
config::FoldBackValues FoldBackValuesOf(const EditorState& state);

}  // namespace pelko::editor
