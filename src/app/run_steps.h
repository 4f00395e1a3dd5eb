// The steps of a run between the command line and the exit, each behind one
// function so that the main sequence calls them in their fixed order. Each
// does for now the least that the run needs of it: no screen is touched, the
// configuration name is the file to use, the block is empty and is signed.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/config_record.h"
#include "config/record_file.h"
#include "platform/clock.h"
#include "screen/display.h"
#include "screen/short_string.h"

namespace pelko::app {

// The program-wide state of one run, owned by the main sequence and passed
// to every step.
struct RunState {
  screen::Display& display;
  std::ostream& out;
  CommandLine command_line{};
  platform::RandomGenerator random{};
  int ExitStatus = 0;
  bool PhrasesModified = false;
  ShortString<255> SearchText{};
  uint8_t Alignment = 0;
  // The configuration file chosen (empty: none) and what was loaded from it.
  std::string config_file{};
  config::ConfigRecord record{};
  config::WorkingValues values{};
  // The block as last composed: lines 1 to LineCount, border and tag-line included.
  std::vector<std::string> block_lines{};
  bool TagLineShown = false;
  uint16_t CurrentPhrase = 0;
  bool SignFlag = false;
};

// The chooser: the file to use, or "" to stop (ExitStatus then tells why).
// For now: the configuration name as typed when something exists under it,
// else "File(s) not found!" and ExitStatus 2.
std::string StepChooseConfig(RunState& run);
// The start of the run: screen taken over, main screen drawn, tag-phrases,
// sig and reply view loaded. For now: nothing.
void StepStartRun(RunState& run);
// Frames the sig and adds the tag-line. For now: the empty block (no lines),
// the tag-line shown as the record says.
void StepRebuildSigBlock(RunState& run);
// The editor: sets SignFlag, CurrentPhrase and the block as last composed.
// For now: signs at once, the current phrase the stored one.
void StepRunEditor(RunState& run);
// The end of the run: tag-phrases written back when changed, screen, page and
// cursor given back. For now: nothing.
void StepEndRun(RunState& run);

}  // namespace pelko::app
