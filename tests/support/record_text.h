// Configuration records for tests: the bytes of a record as a file holds
// them, border sets of plain characters and of letters that expected blocks
// can spell, and the sample record the program tests start from.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "config/config_record.h"

namespace pelko::test_support {

// The 448 bytes of the record, as a configuration file holds them.
inline std::string RecordText(const config::ConfigRecord& record) {
  const config::RecordBytes bytes = config::EncodeRecord(record);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Roles 1 to 12 in plain characters: edges "|", top and bottom "-",
// corners and junctions "+", the tag-line mark "*".
inline constexpr std::string_view kPlainBorderSet = "|||--++++++*";

// Roles 1 to 12 of the extended set and of the 7-bit set in letters that
// name them, so that a block's frame can be read in a test.
inline constexpr std::string_view kExtendedRoles = "[|]-_ATBCUD*";
inline constexpr std::string_view kSevenBitRoles = "(!)=.atbcud#";

// Puts kExtendedRoles into the extended set and kSevenBitRoles into the
// 7-bit set.
inline void SetRoleBorders(config::ConfigRecord& record) {
  std::copy(kExtendedRoles.begin(), kExtendedRoles.end(), record.BorderChars.begin());
  std::copy(kSevenBitRoles.begin(), kSevenBitRoles.end(), record.BorderChars.begin() + 12);
}

// Puts the plain set into the character set that starts at entry
// CharSet + 1 (0: the extended set, 12: the 7-bit set).
inline void SetPlainBorder(config::ConfigRecord& record, uint8_t CharSet = 0) {
  std::copy(kPlainBorderSet.begin(), kPlainBorderSet.end(), record.BorderChars.begin() + CharSet);
}

// The record the program tests start from: cut line and border on, 76
// columns, four inner lines, the plain border set in the extended set, the
// tag-phrase file phrase_file; every other field zero.
inline config::ConfigRecord SampleRecord(std::string_view phrase_file = "") {
  config::ConfigRecord record;
  record.CutLineOn = config::kFlagOn;
  record.BorderOn = config::kFlagOn;
  record.BorderWidth = 76;
  record.BorderHeight = 4;
  record.PhraseFile.Assign(phrase_file);
  SetPlainBorder(record);
  return record;
}

// The record's bytes with the changes that pelko-setup's opening for editing
// makes: its version "3.30", byte 248 set to 128, BorderHeight 0.
inline std::string OpenedForEditing(std::string bytes) {
  namespace offset = config::offset;
  bytes.replace(offset::kVersion, 11, std::string(11, '\0'));
  bytes[offset::kVersion] = 4;
  bytes.replace(offset::kVersion + 1, 4, "3.30");
  bytes[offset::kReserved248] = static_cast<char>(0x80);
  bytes[offset::kBorderHeight] = 0;
  return bytes;
}

}  // namespace pelko::test_support
