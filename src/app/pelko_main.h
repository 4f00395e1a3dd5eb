// The main program from its first step to its exit status.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/own_blocks.h"
#include "base/text_out.h"
#include "platform/fault_plan.h"
#include "screen/display.h"

namespace pelko::app {

// The name before each line on standard error (and the terminal's own).
inline constexpr std::string_view kProgramName = "pelko";
inline constexpr std::string_view kUsageLine = "Usage: Pelko replyfile configfile [-options]";
// A sig-block that could not be appended.
inline constexpr int kSignOffFailedStatus = 1;
// A reply that is not a regular file (a directory, a FIFO, a device) or a
// refused link: refused before anything else.
inline constexpr int kReplyRefusedStatus = 1;
// A configuration file that exists but cannot be read: nothing is written.
inline constexpr int kRecordUnreadableStatus = 1;
// Option A found the sig or the tag-phrase file there but unreadable.
inline constexpr int kInputUnreadableStatus = 1;
// Option A without a terminal found no tag-phrase that fits the border.
inline constexpr int kNothingFitsStatus = 1;

// What the caller gives the run from the host. Empty, as in tests: nothing
// is remembered between runs.
struct PelkoOptions {
  // Where the recent random picks and the blocks appended are remembered
  // (platform::StateDirectory()).
  std::string state_directory;
  // What a block pelko appended earlier, found at the reply's end, is to
  // this run (OwnBlockRuleOf the environment's PELKO_OWN_BLOCK).
  OwnBlockRule own_block = OwnBlockRule::kAppend;
  // Whether the display can wait for a key (terminal::TerminalReachable):
  // without, option A ends where it would wait.
  bool terminal_reachable = true;
  // The faults a test plans for the run's writes; none in the program.
  const platform::FaultPlan* faults = nullptr;
  // Filled by the run, while its editor runs, with what a hang-up or SIGTERM
  // must still store: the run's phrase changes, merged into the tag-phrase
  // file under its lock as the end would; emptied when the run ends. The
  // terminal calls it (terminal::TerminalOptions::before_hangup_exit). None:
  // a run that no signal ends so (the tests).
  std::function<void()>* on_hangup = nullptr;
};

// Runs pelko over the display; args are the arguments after the program's
// name. A rule of the rules file beside the records that the reply's
// headers (or --header's) match chooses the record in the chooser's place;
// --explain only tells what the rules choose (ExplainRules). Returns the exit status: 0; 2 when no
// configuration file is found; 1 when the signed block could not be appended, or at once, with one
// line on err, when the reply is not a regular file (a directory, a FIFO, a device) or is reached
// through a link the link rule refuses; 1 too when option A finds no terminal where it would have
// to wait (several configuration files, no tag-phrase that fits), with nothing written, and when
// the configuration file is there but cannot be read ("pelko: NAME: REASON" on err before any
// screen, nothing written) or is shorter than a record ("pelko: NAME: not a configuration
// record (N bytes)"), and when option A finds the sig or tag-phrase file there but unreadable
// (its line on err, nothing signed or written). A block that was not delivered (a failed append,
// or out failing at the flush that delivers it) stores neither the record nor the recent
// picks; the phrase changes are stored in every case, the tag-phrase file before the record. A
// reply named "-" is standard output: out gets the block, the bytes an empty reply would get, and
// nothing else (the chooser's message goes to err), and the view shows an empty reply. Otherwise
// the usage line and the chooser's message go to out; a failed append or a failed write of the
// configuration (one that is not exactly a record, or is gone, is never
// written) gives one line on err, written after the screen is given back.
// Every block appended is remembered in the state directory; under
// OwnBlockRule::kRequired a reply that does not end with a remembered block
// ends the run at once with 0, before the chooser, nothing written. Out of
// memory escapes as std::bad_alloc for the caller to end with.
int PelkoMain(const std::vector<std::string>& args, screen::Display& display, TextOut& out,
              TextOut& err, const PelkoOptions& options = {});

}  // namespace pelko::app
