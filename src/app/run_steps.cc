#include "app/run_steps.h"

#include "platform/files.h"

namespace pelko::app {

std::string StepChooseConfig(RunState& run) {
  // No configuration file is ever made from nothing: a name that finds
  // nothing ends the run as the chooser does.
  if (!platform::Exists(run.command_line.ConfigFile)) {
    run.out << "File(s) not found!\n";
    run.ExitStatus = 2;
    return "";
  }
  return run.command_line.ConfigFile;
}

void StepStartRun(RunState&) {}

void StepRebuildSigBlock(RunState& run) {
  run.block_lines.clear();
  run.TagLineShown = run.values.TagLineShown;
}

void StepRunEditor(RunState& run) {
  run.CurrentPhrase = run.values.ListTop;
  run.SignFlag = true;
}

void StepEndRun(RunState&) {}

}  // namespace pelko::app
