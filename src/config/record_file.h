// Reading and writing the configuration record: Load and Store as the main
// program does them (with the working values derived at load and folded back
// at store), and Open for editing and Save as the set-up utility does them.
//
// The two programs may have the same file open at once. So neither writes
// back the record it read: each keeps what it read, and its write takes the
// file's lock, reads the record as it is now and changes there only the
// fields that differ from what was read; every other byte stays as the
// other program left it. A record that exists but could not be read, or is
// not exactly a record (448 bytes; an empty file is none either), is
// never written, and one that is gone is not made again.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "base/status.h"
#include "config/config_record.h"
#include "platform/fault_plan.h"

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

// What a load or open read, for the write that follows.
struct LoadedRecord {
  Status read;              // how the read went, for the write: Ok only for a record
  bool bytes_read = false;  // the file's bytes were read, whatever their count
  std::size_t size = 0;     // how many bytes were read (at most a record's and one more)
  RecordBytes bytes{};      // the record as the file gave it; the filled values when it gave none
};

// What the main program's load gives.
struct [[nodiscard]] RecordLoad {
  ConfigRecord record;
  WorkingValues values;
  LoadedRecord loaded;  // loaded.read: how the read went
};

// Fills the record as the main program's load does (zero bytes, blank border
// characters 1 to 16, then the file's first 448 bytes when it has them) and
// derives the working values. A file that is missing, unreadable or too
// short leaves the filled values; loaded.read tells which case it was (a
// short or a longer file is Failed with EIO).
RecordLoad LoadRecord(std::string_view file_name);

// Whether the load found a file whose bytes it could not read at all (no
// permission, not a regular file): the main program stops there.
bool Unreadable(const LoadedRecord& loaded);
// Whether the load found a file shorter than a record (an empty one too):
// what it holds is no record, and the main program stops there.
bool NotARecord(const LoadedRecord& loaded);

// Folds the working values back into the record, then writes the fields in
// which it now differs from what the load read onto the file as it is now
// (WriteChanges). The load's failure when it failed other than by a missing
// file: nothing is written then.
Status StoreRecord(std::string_view file_name, ConfigRecord& record, const FoldBackValues& values,
                   const LoadedRecord& loaded, const platform::FaultPlan* faults = nullptr);

// The set-up utility's read: the first 448 bytes, then Version the programs'
// own (kPelkoVersion),
// reserved byte 248 := 128 and BorderHeight := 0 (changes of this run, like
// those of its pages). loaded.read tells how the read went; the record is
// the default one when it failed.
struct [[nodiscard]] RecordEdit {
  ConfigRecord record;
  LoadedRecord loaded;
};
RecordEdit OpenForEditing(std::string_view file_name);
// The set-up utility's write: WriteChanges of the record as it stands; once
// written, the record is what later saves compare with.
Status SaveRecord(std::string_view file_name, const ConfigRecord& record, LoadedRecord& loaded,
                  const platform::FaultPlan* faults = nullptr);

// Under the file's lock: reads the record as it is now and replaces in it
// every field (a text by its meaningful characters) in which record differs
// from loaded.bytes; every other byte stays. An empty file gets the whole
// record. Nothing is written when loaded.read failed other than by a missing
// file, or when the file is not there (Missing: no record is made), cannot
// be locked or read now, or is shorter or longer than a record: the result
// says why.
// The lock, the read and the write fail as faults plans (a test's seam).
Status WriteChanges(std::string_view file_name, const ConfigRecord& record,
                    const LoadedRecord& loaded, const platform::FaultPlan* faults = nullptr);

}  // namespace pelko::config
