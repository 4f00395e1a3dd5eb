#include "app/pelko_main.h"

#include <algorithm>

#include "app/command_line.h"
#include "app/reply_file.h"
#include "app/run_steps.h"
#include "app/sign_off.h"
#include "config/record_file.h"
#include "platform/clock.h"

namespace pelko::app {

namespace {

constexpr std::size_t kBlankBorderChars = 16;

config::FoldBackValues FoldBackOf(const RunState& run) {
  config::FoldBackValues back;
  back.TagLineShown = run.TagLineShown;
  back.LineCount = static_cast<uint8_t>(run.block_lines.size());
  back.FormatActive = run.values.FormatActive;
  back.SigFileName = run.values.SigFileName;
  back.CurrentPhrase = run.CurrentPhrase;
  back.CharSet = run.values.CharSet;
  return back;
}

}  // namespace

int PelkoMain(const std::vector<std::string>& args, screen::Display& display, std::ostream& out,
              std::ostream& err) {
  RunState run{display, out};
  run.command_line = ParseCommandLine(args);
  run.random = platform::SeededFromClock();
  // The reply file exists before anything else can fail.
  CreateReplyIfMissing(run.command_line.ReplyFile);
  run.PhrasesModified = false;
  run.SearchText.clear();
  run.record = config::DecodeRecord(config::RecordBytes{});

  if (args.size() < 2) {
    out << kUsageLine << '\n';
    return 0;
  }

  run.Alignment = 0;
  std::fill_n(run.record.BorderChars.begin(), kBlankBorderChars, ' ');
  run.ExitStatus = 0;

  run.config_file = StepChooseConfig(run);
  if (run.config_file.empty()) return run.ExitStatus;

  config::LoadRecord(run.config_file, run.record, run.values);
  StepStartRun(run);
  StepRebuildSigBlock(run);
  StepRunEditor(run);

  // Failures are told once the screen is given back, so that they stay readable.
  std::vector<std::string> messages;
  if (run.SignFlag) {
    Status appended =
        AppendSigBlock(run.command_line.ReplyFile, run.record.CutLineOn != 0, run.block_lines);
    if (!appended.ok()) {
      messages.push_back("pelko: the sig-block was not appended to " + appended.message);
      run.ExitStatus = kSignOffFailedStatus;
    }
  }
  Status stored = config::StoreRecord(run.config_file, run.record, FoldBackOf(run));
  if (!stored.ok()) {
    messages.push_back("pelko: the configuration was not written to " + stored.message);
  }

  StepEndRun(run);
  for (const std::string& message : messages) err << message << '\n';
  return run.ExitStatus;
}

}  // namespace pelko::app
