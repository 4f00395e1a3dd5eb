#include "app/pelko_main.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/block_text.h"
#include "app/command_line.h"
#include "app/explain.h"
#include "app/own_blocks_file.h"
#include "app/rule_pick.h"
#include "app/run_frame.h"
#include "app/sign_off.h"
#include "base/version.h"
#include "chooser/chooser.h"
#include "config/config_record.h"
#include "config/config_search.h"
#include "config/record_file.h"
#include "config/record_names.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "editor/run_editor.h"
#include "phrases/phrase_list.h"
#include "platform/clock.h"
#include "platform/file_path.h"
#include "platform/open_file.h"
#include "screen/screen.h"
#include "sig/sig_block.h"

namespace pelko::app {

namespace {

constexpr std::size_t kBlankBorderChars = 16;

// Holds what a hang-up must store in the program's slot for as long as it
// lives, so that the slot never refers to a run that has ended.
class HangupSave {
 public:
  HangupSave(std::function<void()>* slot, std::function<void()> save) : slot_(slot) {
    if (slot_ != nullptr) *slot_ = std::move(save);
  }
  ~HangupSave() {
    if (slot_ != nullptr) *slot_ = nullptr;
  }
  HangupSave(const HangupSave&) = delete;
  HangupSave& operator=(const HangupSave&) = delete;

 private:
  std::function<void()>* slot_;
};

// What a run that cannot choose between several configuration files says
// to do: name one with option S, or, when S named a pattern, which names
// it matched.
std::string SeveralFilesAdvice(const CommandLine& command_line) {
  if (!command_line.NamedConfig) return "name one, with option S";
  const config::ChooserSearch search =
      config::SearchConfigFiles(command_line.config_argument, true, false);
  std::string names;
  for (const config::ChooserEntry& entry : search.entries) {
    names += names.empty() ? "" : ", ";
    names += entry.file_name;
  }
  return names + " match; name one of them";
}

// The program-wide state of one run. The editor's state refers to the
// screen, record, block and phrases above it, so they are declared first.
struct Run {
  explicit Run(screen::Display& display)
      : screen(display), editor(screen, record, block, phrases) {}

  screen::Screen screen;
  config::ConfigRecord record;
  config::WorkingValues values;
  config::LoadedRecord loaded;  // what the store writes this run's changes against
  sig::SigBlock block;
  phrases::TagPhraseList phrases;
  editor::EditorState editor;
  RunFrame frame;
  platform::RandomGenerator random;
  int ExitStatus = 0;
};

// Lines 1 to LineCount of the block as last composed, each in full.
std::vector<std::span<const Glyph>> BlockLines(const sig::SigBlock& block) {
  std::vector<std::span<const Glyph>> lines;
  for (int i = 1; i <= block.LineCount; ++i) lines.push_back(block.Line(i).view());
  return lines;
}

}  // namespace

int PelkoMain(const std::vector<std::string>& args, screen::Display& display, std::ostream& out,
              std::ostream& err, const PelkoOptions& options) {
  auto run = std::make_unique<Run>(display);
  const CommandLine command_line = ParseCommandLine(args);
  if (command_line.VersionRequest || command_line.UsageRequest) {
    if (command_line.VersionRequest) {
      out << "pelko " << kPelkoVersion << '\n';
    } else {
      out << kUsageLine << '\n';
    }
    return 0;
  }
  // Before the reply is made: an explanation changes no file.
  if (command_line.Explain) return ExplainRules(command_line, out, err);
  const bool to_output = command_line.ReplyToOutput;
  // The reply file exists before anything else can fail.
  if (!to_output) platform::CreateFileIfMissing(command_line.reply_path.view());
  run->random = platform::SeededFromClock();
  run->record = config::DecodeRecord(config::RecordBytes{});

  if (command_line.argument_count < 2 || command_line.HeaderWithoutValue) {
    out << kUsageLine << '\n';
    return 0;
  }
  // Reading a FIFO or a device for the view would wait or run for ever, a
  // directory cannot be signed, a planted link must not be: each is refused
  // before the session rather than at its end. A reply that is not there
  // (it could not be created) is told by the append.
  const Status reply =
      to_output ? Status::Ok() : platform::CheckRegularFile(command_line.reply_path.view());
  if (!reply.ok() && !reply.missing()) {
    err << "pelko: " << reply.message() << '\n';
    return kReplyRefusedStatus;
  }
  // The blocks of ours that signing may replace, when pelko-edit asks for it.
  const std::string own_blocks_file = OwnBlocksFileIn(options.state_directory);
  const std::vector<OwnBlock> own = options.own_block == OwnBlockRule::kAppend || to_output
                                        ? std::vector<OwnBlock>()
                                        : LoadOwnBlocks(own_blocks_file);
  // An unchanged reply with no block of ours stays unsigned, so that the
  // reader can still abort an unmodified message.
  if (options.own_block == OwnBlockRule::kRequired &&
      (to_output || !EndsWithOwnBlock(command_line.reply_path, own))) {
    return 0;
  }

  run->screen.DirectVideo = command_line.DirectVideo;
  run->screen.MarkCursor = command_line.MarkCursor;
  std::fill_n(run->record.BorderChars.begin(), kBlankBorderChars, ' ');
  run->ExitStatus = 0;

  // Option A that could not wait for a key, were it to come to one.
  const bool unattended = command_line.AutoMode && !options.terminal_reachable;
  // What the user typed is searched and opened as typed; the chooser keeps
  // the upper-case form for what it shows.
  chooser::ChooserVariant variant = chooser::MainChooserVariant(editor::DrawTitle);
  variant.list_unavailable = unattended;
  // A rule of the rules file that the reply's headers match takes the place
  // of the chooser; without one the choice is made as ever.
  const RulePick pick = PickByRules(command_line);
  for (const std::string& warning : pick.warnings) err << "pelko: " << warning << '\n';
  chooser::ConfigChoice choice;
  if (pick.choice.chosen) {
    choice.file = pick.RecordPath();
  } else {
    choice = chooser::ChooseConfigFile(run->screen, run->editor.popup_image, variant,
                                       command_line.config_argument, command_line.NamedConfig,
                                       to_output ? err : out);
  }
  run->ExitStatus = choice.ExitStatus;
  const platform::FilePath config_path(choice.file);
  if (config_path.empty()) {
    // Standard output keeps its line; this one reaches a mail reader's user
    // through pelko-edit.
    if (run->ExitStatus == 2) {
      err << "pelko: no configuration file found: " << command_line.config_argument << '\n';
    } else if (unattended && run->ExitStatus == chooser::kSeveralFilesStatus) {
      err << "pelko: several configuration files found for " << command_line.config_argument << ": "
          << SeveralFilesAdvice(command_line) << '\n';
    }
    return run->ExitStatus;
  }

  {
    config::RecordLoad load = config::LoadRecord(config_path.view());
    run->record = load.record;
    run->values = std::move(load.values);
    run->loaded = std::move(load.loaded);
  }
  // A record that is there but cannot be read, or is shorter than a record,
  // stops the run before its screen: signing with the filled values would
  // look like success.
  if (config::Unreadable(run->loaded) || config::NotARecord(run->loaded)) {
    err << "pelko: " << run->loaded.read.message() << '\n';
    return kRecordUnreadableStatus;
  }
  editor::TakeWorkingValues(run->editor, run->values);
  run->editor.record_directory = config::RecordDirectoryOf(config_path.view());
  run->editor.chosen_by_rule = pick.ShownChoice();
  run->editor.AutoMode = command_line.AutoMode;
  run->editor.Unattended = unattended;
  platform::RandomGenerator& random = run->random;
  run->editor.random = [&random](uint16_t n) { return static_cast<uint16_t>(random.Next(n)); };

  run->frame.state_directory = options.state_directory;
  run->frame.faults = options.faults;
  // Standard output is no file to view or to take quoted lines from.
  StartRun(run->editor, run->frame, command_line.SecondPage,
           to_output ? platform::FilePath() : command_line.reply_path,
           ShownReplyName(command_line, run->editor.mode()));
  sig::RebuildSigBlock(run->block, run->record, run->editor.layout.CharSet,
                       run->editor.TagLineShown);
  // Option A signs without a look at the block: one that would lack what an
  // unreadable file holds is not signed, and nothing is written.
  if (command_line.AutoMode && run->frame.unreadable) {
    run->frame.keep_picks = false;
    EndRun(run->editor, run->frame).IgnoreError();
    for (const std::string& line : run->frame.unloaded) err << "pelko: " << line << '\n';
    return kInputUnreadableStatus;
  }
  // A hang-up or SIGTERM while the editor waits ends the run without a
  // block and leaves the reply and the record alone; the phrases typed in
  // it are stored as the end would store them.
  Run& current = *run;
  const HangupSave hangup(options.on_hangup, [&current] {
    phrases::SavePhraseList(current.phrases, current.editor.phrase_file, current.editor.mode())
        .IgnoreError();
  });
  editor::RunEditor(run->editor);

  // Failures are told once the screen is given back, so that they stay readable.
  std::vector<std::string> messages;
  for (const std::string& warning : run->editor.warnings) messages.push_back("pelko: " + warning);
  // An unattended run that found no phrase to sign writes nothing.
  const bool nothing_fits = unattended && !run->editor.SignFlag;
  if (nothing_fits) run->ExitStatus = kNothingFitsStatus;
  // A block that did not reach the reader spends no pick: the phrase number
  // and the random pick's memory stay as they were.
  bool delivered = true;
  if (run->editor.SignFlag && to_output) {
    out << SignOffText(run->editor.mode(), "", run->record.CutLineOn != 0, BlockLines(run->block));
    delivered = static_cast<bool>(out.flush());
  } else if (run->editor.SignFlag) {
    std::string block;
    Status appended =
        AppendSigBlock(command_line.reply_path, run->editor.mode(), run->record.CutLineOn != 0,
                       BlockLines(run->block), own, &block, options.faults);
    if (!appended.ok()) {
      messages.push_back("pelko: the sig-block was not appended to " + appended.message());
      run->ExitStatus = kSignOffFailedStatus;
      delivered = false;
    } else {
      SaveOwnBlock(own_blocks_file, block);
    }
  }
  const bool store = delivered && !nothing_fits;
  run->frame.keep_picks = store;

  // The tag-phrase file first and then the record, which names a phrase of
  // the file as written.
  Status phrases_saved = EndRun(run->editor, run->frame);
  if (!phrases_saved.ok()) {
    messages.push_back("pelko: the tag-phrases were not written to " + phrases_saved.message());
  }
  // Onto the record as it is now: what pelko-setup saved meanwhile stays.
  if (store) {
    config::FoldBackValues values = editor::FoldBackValuesOf(run->editor);
    values.CurrentPhrase = run->frame.PhraseNumber;
    Status stored =
        config::StoreRecord(config_path.view(), run->record, values, run->loaded, options.faults);
    if (!stored.ok()) {
      messages.push_back("pelko: the configuration was not written to " + stored.message());
    }
  }
  for (const std::string& line : run->frame.unloaded) messages.push_back("pelko: " + line);
  if (!run->frame.phrase_file_not_found.empty()) {
    messages.push_back("pelko: " + run->frame.phrase_file_not_found);
  }
  for (const std::string& message : messages) err << message << '\n';
  return run->ExitStatus;
}

}  // namespace pelko::app
