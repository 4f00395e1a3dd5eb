// The configuration record: the whole content of a configuration file, 448
// bytes, shared by both programs. Its layout is written once, as named
// offsets below, and it is encoded and decoded byte by byte (16-bit fields
// least-significant byte first), never through the memory layout of a struct.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/short_string.h"
#include "base/text_mode.h"

namespace pelko::config {

inline constexpr std::size_t kRecordSize = 448;
using RecordBytes = std::array<uint8_t, kRecordSize>;

// Byte offsets of the fields in the file.
namespace offset {
inline constexpr std::size_t kVersion = 0;      // ShortString<10>, 11 bytes
inline constexpr std::size_t kSigFile = 11;     // ShortString<78>, 79 bytes
inline constexpr std::size_t kPhraseFile = 90;  // ShortString<78>
inline constexpr std::size_t kTagLine = 169;    // ShortString<78>
inline constexpr std::size_t kReserved248 = 248;
inline constexpr std::size_t kBorderChars = 249;  // 44 bytes
inline constexpr std::size_t kCutLineOn = 293;
inline constexpr std::size_t kFormatOn = 294;
inline constexpr std::size_t kTagLineOn = 295;
inline constexpr std::size_t kBorderOn = 296;
inline constexpr std::size_t kUnicodeOn = 297;
inline constexpr std::size_t kSevenBitMap = 298;  // 128 bytes
inline constexpr std::size_t kBorderWidth = 426;
inline constexpr std::size_t kBorderHeight = 427;
inline constexpr std::size_t kPhraseNumber = 428;  // 16-bit
inline constexpr std::size_t kCharSet = 430;       // 16-bit
inline constexpr std::size_t kFrameColor = 432;
inline constexpr std::size_t kSigColor = 433;
inline constexpr std::size_t kPhraseColor = 434;
inline constexpr std::size_t kSelectColor = 435;
inline constexpr std::size_t kPromptColor = 436;
inline constexpr std::size_t kHelpColor = 437;
inline constexpr std::size_t kViewFrameColor = 438;
inline constexpr std::size_t kViewTextColor = 439;
inline constexpr std::size_t kMessageColor = 440;
inline constexpr std::size_t kStatusColor = 441;
inline constexpr std::size_t kReserved442 = 442;  // 6 bytes
}  // namespace offset

// Flags are bytes: 0x00 off, 0xFF on as both programs write them; any
// non-zero value counts as on.
inline constexpr uint8_t kFlagOn = 0xFF;
inline constexpr uint8_t kFlagOff = 0x00;

// Roles of the twelve characters of a border set (character k of the set in
// use is BorderChars entry CharSet + k).
namespace role {
inline constexpr int kLeftEdge = 1;
inline constexpr int kDivider = 2;
inline constexpr int kRightEdge = 3;
inline constexpr int kTopEdge = 4;
inline constexpr int kBottomEdge = 5;
inline constexpr int kTopLeft = 6;
inline constexpr int kTopJunction = 7;
inline constexpr int kTopRight = 8;
inline constexpr int kBottomLeft = 9;
inline constexpr int kBottomJunction = 10;
inline constexpr int kBottomRight = 11;
inline constexpr int kTagMark = 12;
}  // namespace role

// How the files of a record are read and the block is written.
using pelko::TextMode;

inline constexpr uint8_t kExtendedSet = 0;
inline constexpr uint8_t kSevenBitSet = 12;

struct ConfigRecord {
  ShortString<10> Version;
  ShortString<78> SigFile;
  ShortString<78> PhraseFile;
  ShortString<78> TagLine;
  uint8_t Reserved248 = 0;
  std::array<uint8_t, 44> BorderChars{};  // entry k (from 1) at [k - 1]
  uint8_t CutLineOn = 0;
  uint8_t FormatOn = 0;
  uint8_t TagLineOn = 0;
  uint8_t BorderOn = 0;
  // 0x00: PC mode (code page 437 files, CR LF lines); any other value:
  // Unicode mode (UTF-8 files). pelko never changes it.
  uint8_t UnicodeOn = 0;
  std::array<uint8_t, 128> SevenBitMap{};  // entry for code c (128..255) at [c - 128]
  uint8_t BorderWidth = 0;
  uint8_t BorderHeight = 0;
  uint16_t PhraseNumber = 0;
  uint16_t CharSet = 0;
  uint8_t FrameColor = 0;
  uint8_t SigColor = 0;
  uint8_t PhraseColor = 0;
  uint8_t SelectColor = 0;
  uint8_t PromptColor = 0;
  uint8_t HelpColor = 0;
  uint8_t ViewFrameColor = 0;
  uint8_t ViewTextColor = 0;
  uint8_t MessageColor = 0;
  uint8_t StatusColor = 0;
  std::array<uint8_t, 6> Reserved442{};

  // Equal in every meaningful byte (a string's bytes past its length do not count).
  friend bool operator==(const ConfigRecord&, const ConfigRecord&) = default;
};

RecordBytes EncodeRecord(const ConfigRecord& record);
// Every byte of the record from the file form; a length byte above a
// string's capacity is read as the capacity.
ConfigRecord DecodeRecord(const RecordBytes& bytes);

// PC mode for 0x00 (every record of the old format), else Unicode mode.
inline TextMode TextModeOf(const ConfigRecord& record) {
  return record.UnicodeOn == 0 ? TextMode::kPc : TextMode::kUnicode;
}
// The record's mode byte for the mode, as the set-up utility writes it.
inline void SetTextMode(ConfigRecord& record, TextMode mode) {
  record.UnicodeOn = mode == TextMode::kUnicode ? kFlagOn : 0;
}

// The border character of role k (1 to 12) in the set that starts at
// char_set (0 or 12).
inline uint8_t BorderChar(const ConfigRecord& record, uint8_t char_set, int k) {
  return record.BorderChars[static_cast<std::size_t>((char_set + k - 1) % 44)];
}

// The replacement of code c (128 to 255) in the 7-bit set; codes below 128 stay.
inline uint8_t SevenBitChar(const ConfigRecord& record, uint8_t c) {
  return c < 128 ? c : record.SevenBitMap[c - 128];
}

}  // namespace pelko::config
