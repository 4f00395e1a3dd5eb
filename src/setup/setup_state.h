// What the set-up utility keeps from the choice of the file to the end: the
// record being edited and the values its main menu and pages share.
#pragma once

#include <cstdint>
#include <string>

#include "base/status.h"
#include "config/config_record.h"
#include "config/record_file.h"
#include "platform/fault_plan.h"
#include "screen/line_editor.h"

namespace pelko::setup {

inline constexpr uint8_t kEndFlagSet = 0xFF;

struct SetupState {
  config::ConfigRecord record;
  config::LoadedRecord loaded;   // what a save writes the pages' changes against
  std::string config_file_name;  // the chosen file, as it opens
  // The item a page opens on, shared by all pages: the last page's result.
  uint8_t page_item = 0;
  uint8_t end_flag = 0;  // kEndFlagSet when the program is to end
  screen::PromptState prompt;
  // A save that failed; the program stops with it.
  Status failure;
  // The faults a test plans for the save; none in the program.
  const platform::FaultPlan* faults = nullptr;
};

}  // namespace pelko::setup
