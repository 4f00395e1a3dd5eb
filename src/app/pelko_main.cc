#include "app/pelko_main.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/block_text.h"
#include "app/command_line.h"
#include "app/explain.h"
#include "app/own_blocks_file.h"
#include "app/rule_pick.h"
#include "app/sign_off.h"
#include "app/started_run.h"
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
  StartedRun started;
  platform::RandomGenerator random;
};

// Lines 1 to LineCount of the block as last composed, each in full.
std::vector<std::span<const Glyph>> BlockLines(const sig::SigBlock& block) {
  std::vector<std::span<const Glyph>> lines;
  for (int i = 1; i <= block.LineCount; ++i) lines.push_back(block.Line(i).view());
  return lines;
}

// How a run ends: its exit status and its lines for standard error, without
// the program's name, which Tell puts before each.
struct Outcome {
  int status = 0;
  std::vector<std::string> messages;
};

Outcome Ended(int status, std::string message) {
  return Outcome{status, {std::move(message)}};
}

void Tell(TextOut& err, std::span<const std::string> lines) {
  for (const std::string& line : lines) err << kProgramName << ": " << line << '\n';
}

// The answers that need no run: the version, the usage line, what the
// rules choose.
std::optional<int> AnswerOnly(const CommandLine& command_line, TextOut& out, TextOut& err) {
  if (command_line.VersionRequest) {
    out << kProgramName << ' ' << kPelkoVersion << '\n';
    return 0;
  }
  if (command_line.UsageRequest) {
    out << kUsageLine << '\n';
    return 0;
  }
  // Before the reply is made: an explanation changes no file.
  if (command_line.Explain) return ExplainRules(command_line, out, err);
  return std::nullopt;
}

// Reading a FIFO or a device for the view would wait or run for ever, a
// directory cannot be signed, a planted link must not be: each is refused
// before the session rather than at its end. A reply that is not there (it
// could not be created) is told by the append.
std::optional<Outcome> RefuseReply(const CommandLine& command_line) {
  if (command_line.ReplyToOutput) return std::nullopt;
  const Status reply = platform::CheckRegularFile(command_line.reply_path.view());
  if (reply.ok() || reply.missing()) return std::nullopt;
  return Ended(kReplyRefusedStatus, reply.message());
}

// The configuration file: a rule of the rules file that the reply's headers
// match takes the place of the chooser; without one the choice is made as
// ever. An empty path: none, with the outcome to end with.
struct ChosenRecord {
  platform::FilePath path;
  Outcome failure;
};

ChosenRecord ChooseRecord(Run& run, const CommandLine& command_line, const RulePick& pick,
                          bool unattended, TextOut& chooser_out) {
  if (pick.choice.chosen) return {platform::FilePath(pick.RecordPath()), {}};
  // What the user typed is searched and opened as typed; the chooser keeps
  // the upper-case form for what it shows.
  chooser::ChooserVariant variant = chooser::MainChooserVariant(editor::DrawTitle);
  variant.list_unavailable = unattended;
  const chooser::ConfigChoice choice = chooser::ChooseConfigFile(
      run.screen, run.editor.popup_image, variant, command_line.config_argument,
      command_line.NamedConfig, chooser_out);
  ChosenRecord chosen{platform::FilePath(choice.file), Outcome{choice.ExitStatus, {}}};
  if (!chosen.path.empty()) return chosen;
  // Standard output keeps its line; this one reaches a mail reader's user
  // through pelko-edit.
  if (chosen.failure.status == 2) {
    chosen.failure.messages.push_back("no configuration file found: " +
                                      command_line.config_argument);
  } else if (unattended && chosen.failure.status == chooser::kSeveralFilesStatus) {
    chosen.failure.messages.push_back("several configuration files found for " +
                                      command_line.config_argument + ": " +
                                      SeveralFilesAdvice(command_line));
  }
  return chosen;
}

// The record's load, whose outcome run.loaded keeps for the store. A record
// that is there but cannot be read, or is shorter than a record, stops the
// run before its screen: signing with the filled values would look like
// success.
std::optional<Outcome> LoadChosenRecord(Run& run, const platform::FilePath& path) {
  config::RecordLoad load = config::LoadRecord(path.view());
  run.record = load.record;
  run.values = std::move(load.values);
  run.loaded = std::move(load.loaded);
  if (config::Unreadable(run.loaded) || config::NotARecord(run.loaded)) {
    return Ended(kRecordUnreadableStatus, run.loaded.read.message());
  }
  return std::nullopt;
}

// The editor's state from the record and the command line, then the run's
// start (StartRun) and the block built.
void StartEditing(Run& run, const CommandLine& command_line, const platform::FilePath& path,
                  const RulePick& pick, bool unattended, const PelkoOptions& options) {
  editor::TakeWorkingValues(run.editor, run.values);
  run.editor.record_directory = config::RecordDirectoryOf(path.view());
  run.editor.chosen_by_rule = pick.ShownChoice();
  run.editor.AutoMode = command_line.AutoMode;
  run.editor.unattended = unattended;
  platform::RandomGenerator& random = run.random;
  run.editor.random = [&random](uint16_t n) { return static_cast<uint16_t>(random.Next(n)); };

  run.started.state_directory = options.state_directory;
  run.started.faults = options.faults;
  // Standard output is no file to view or to take quoted lines from.
  StartRun(run.editor, run.started, command_line.SecondPage,
           command_line.ReplyToOutput ? platform::FilePath() : command_line.reply_path,
           ShownReplyName(command_line, run.editor.mode()));
  sig::RebuildSigBlock(run.block, run.record, run.editor.layout.CharSet, run.editor.TagLineShown);
}

// The blocks of ours at a reply's end that signing replaces, and the file
// that remembers them.
struct OwnBlocks {
  std::string file;
  std::vector<OwnBlock> blocks;
};

// The signed block to the reader: onto the reply (in the place of an own
// block at its end, then remembered), or to standard output. Whether it
// reached the reader; a failed append is told in outcome.
bool Deliver(Run& run, const CommandLine& command_line, const OwnBlocks& own, TextOut& out,
             Outcome& outcome) {
  if (command_line.ReplyToOutput) {
    out << SignOffText(run.editor.mode(), "", run.record.CutLineOn != 0, BlockLines(run.block));
    return out.Flush();
  }
  std::string block;
  Status appended =
      AppendSigBlock(command_line.reply_path, run.editor.mode(), run.record.CutLineOn != 0,
                     BlockLines(run.block), own.blocks, &block, run.started.faults);
  if (appended.ok()) {
    SaveOwnBlock(own.file, block);
    return true;
  }
  outcome.messages.push_back("the sig-block was not appended to " + appended.message());
  outcome.status = kSignOffFailedStatus;
  return false;
}

// The run's end: the tag-phrase file first and then the record, which
// names a phrase of the file as written; with store false (a block that did
// not reach the reader, an unattended run that signed nothing) neither the
// phrase number nor the random pick's memory changes.
void EndAndStore(Run& run, const platform::FilePath& path, bool store, Outcome& outcome) {
  run.started.keep_picks = store;
  Status phrases_saved = EndRun(run.editor, run.started);
  if (!phrases_saved.ok()) {
    outcome.messages.push_back("the tag-phrases were not written to " + phrases_saved.message());
  }
  // Onto the record as it is now: what pelko-setup saved meanwhile stays.
  if (store) {
    config::FoldBackValues values = editor::FoldBackValuesOf(run.editor);
    values.CurrentPhrase = run.started.PhraseNumber;
    Status stored =
        config::StoreRecord(path.view(), run.record, values, run.loaded, run.started.faults);
    if (!stored.ok()) {
      outcome.messages.push_back("the configuration was not written to " + stored.message());
    }
  }
  for (const std::string& line : run.started.unloaded) outcome.messages.push_back(line);
  if (!run.started.phrase_file_not_found.empty()) {
    outcome.messages.push_back(run.started.phrase_file_not_found);
  }
}

// The session from the chooser to the stored record. Failures are told once
// the screen is given back, so that they stay readable.
Outcome RunSession(Run& run, const CommandLine& command_line, const OwnBlocks& own, TextOut& out,
                   TextOut& err, const PelkoOptions& options) {
  // Option A that could not wait for a key, were it to come to one.
  const bool unattended = command_line.AutoMode && !options.terminal_reachable;
  const RulePick pick = PickByRules(command_line);
  Tell(err, pick.warnings);
  const ChosenRecord chosen =
      ChooseRecord(run, command_line, pick, unattended, command_line.ReplyToOutput ? err : out);
  if (chosen.path.empty()) return chosen.failure;
  if (std::optional<Outcome> failed = LoadChosenRecord(run, chosen.path)) return *failed;
  StartEditing(run, command_line, chosen.path, pick, unattended, options);
  // Option A signs without a look at the block: one that would lack what an
  // unreadable file holds is not signed, and nothing is written.
  if (command_line.AutoMode && run.started.unreadable) {
    run.started.keep_picks = false;
    EndRun(run.editor, run.started).IgnoreError();
    return Outcome{kInputUnreadableStatus, run.started.unloaded};
  }
  // A hang-up or SIGTERM while the editor waits ends the run without a
  // block and leaves the reply and the record alone; the phrases typed in
  // it are stored as the end would store them.
  const HangupSave hangup(options.on_hangup, [&run] {
    phrases::SavePhraseList(run.phrases, run.editor.phrase_file, run.editor.mode()).IgnoreError();
  });
  editor::RunEditor(run.editor);

  Outcome outcome;
  outcome.messages = run.editor.warnings;
  // An unattended run that found no phrase to sign writes nothing.
  const bool nothing_fits = unattended && !run.editor.SignFlag;
  if (nothing_fits) outcome.status = kNothingFitsStatus;
  const bool delivered = !run.editor.SignFlag || Deliver(run, command_line, own, out, outcome);
  EndAndStore(run, chosen.path, delivered && !nothing_fits, outcome);
  return outcome;
}

}  // namespace

int PelkoMain(const std::vector<std::string>& args, screen::Display& display, TextOut& out,
              TextOut& err, const PelkoOptions& options) {
  auto run = std::make_unique<Run>(display);
  const CommandLine command_line = ParseCommandLine(args);
  if (std::optional<int> status = AnswerOnly(command_line, out, err)) return *status;
  // The reply file exists before anything else can fail.
  if (!command_line.ReplyToOutput) platform::CreateFileIfMissing(command_line.reply_path.view());
  run->random = platform::SeededFromClock();
  run->record = config::DecodeRecord(config::RecordBytes{});
  if (command_line.argument_count < 2 || command_line.HeaderWithoutValue) {
    out << kUsageLine << '\n';
    return 0;
  }
  if (std::optional<Outcome> refused = RefuseReply(command_line)) {
    Tell(err, refused->messages);
    return refused->status;
  }
  // The blocks of ours that signing may replace, when pelko-edit asks for it.
  OwnBlocks own;
  own.file = OwnBlocksFileIn(options.state_directory);
  if (options.own_block != OwnBlockRule::kAppend && !command_line.ReplyToOutput) {
    own.blocks = LoadOwnBlocks(own.file);
  }
  // An unchanged reply with no block of ours stays unsigned, so that the
  // reader can still abort an unmodified message.
  if (options.own_block == OwnBlockRule::kRequired &&
      (command_line.ReplyToOutput || !EndsWithOwnBlock(command_line.reply_path, own.blocks))) {
    return 0;
  }
  run->screen.DirectVideo = command_line.DirectVideo;
  run->screen.MarkCursor = command_line.MarkCursor;
  std::fill_n(run->record.BorderChars.begin(), kBlankBorderChars, ' ');
  const Outcome outcome = RunSession(*run, command_line, own, out, err, options);
  Tell(err, outcome.messages);
  return outcome.status;
}

}  // namespace pelko::app
