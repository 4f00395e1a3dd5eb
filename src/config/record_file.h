// Reading and writing the configuration record: Load and Store as the main
// program does them (with the working values derived at load and folded back
// at store), and Open for editing and Save as the set-up utility does them.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "config/config_record.h"
#include "platform/status.h"

namespace pelko::config {

// The values the main program derives from the record at load and keeps
// outside it for the run.
struct WorkingValues {
  ShortString<255> SigFileName;
  uint8_t LineWidth = 0;
  uint8_t PhraseLeft = 2;
  uint8_t PhraseRight = 0;
  uint16_t ListTop = 0;
  uint8_t CharSet = 0;  // working character set: low byte of CharSet
  uint8_t ArrowColor = 0;
  bool FormatActive = false;
  bool TagLineShown = false;
};

// What the store folds back into the record at the end of a run.
struct FoldBackValues {
  bool TagLineShown = false;
  uint8_t LineCount = 0;  // lines in use, the tag-line included while shown
  bool FormatActive = false;
  ShortString<255> SigFileName;
  uint16_t CurrentPhrase = 0;
  uint8_t CharSet = 0;
};

// Fills the record as the main program's load does (zero bytes, blank border
// characters 1 to 16, then the file's first 448 bytes when it has them) and
// derives the working values. A file that is missing or too short leaves the
// filled values; the result tells which case it was (a short file is
// Failed with EIO).
Status LoadRecord(std::string_view file_name, ConfigRecord& record, WorkingValues& values);

// Folds the working values back and replaces the file with the 448 bytes.
Status StoreRecord(std::string_view file_name, ConfigRecord& record, const FoldBackValues& values);

// The set-up utility's read: the first 448 bytes, then Version "3.30",
// reserved byte 248 := 128 and BorderHeight := 0.
Status OpenForEditing(std::string_view file_name, ConfigRecord& record);
// The set-up utility's write of the record as it stands.
Status SaveRecord(std::string_view file_name, const ConfigRecord& record);

}  // namespace pelko::config
