// The set-up utility from start to exit: options, the choice of the file,
// the record opened for editing, the main menu, and the way back.
#pragma once

#include <string>
#include <vector>

#include "base/text_out.h"
#include "platform/fault_plan.h"
#include "screen/display.h"

namespace pelko::setup {

// The main menu's items, 13 columns each, in their order.
inline constexpr const char* kMainMenuItems =
    "Signature ...~Phrases   ...~TagLine   ...~Border    ...~Text      ...~Colors    ...~"
    "End SetUp ...";

// Runs pelko-setup over the display; args are the arguments after the
// program's name. Returns the exit status: 0, or the system's error number
// when the configuration file could not be opened, read or written, in which
// case the one-line message naming it is written to err. When no file is
// found, one line on err names the pattern searched and the status is 0. The caller gives
// the terminal back before showing err, so that the message stays readable.
// The save's host calls fail as faults plans (a test's seam; none in the
// program). On a terminal, a hang-up or a stopping signal during a key wait
// ends the process there (128 + the signal's number), the record unsaved.
int SetupMain(const std::vector<std::string>& args, screen::Display& display, TextOut& out,
              TextOut& err, const platform::FaultPlan* faults = nullptr);

}  // namespace pelko::setup
