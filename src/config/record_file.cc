#include "config/record_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/files.h"

namespace pelko::config {

namespace {

// The border characters that the load fills with blanks before reading, so
// that a file that supplies nothing still draws a blank border.
constexpr std::size_t kBlankBorderChars = 16;
constexpr uint8_t kDefaultStatusColor = 0x70;
// The highest BorderHeight a block can have: 10 lines, two of them the border.
constexpr uint8_t kMaxBorderHeight = 9;
constexpr std::string_view kSetupVersion = "3.30";
constexpr uint8_t kSetupStamp248 = 0x80;

RecordBytes ToBytes(const std::string& contents) {
  RecordBytes bytes{};
  std::copy_n(reinterpret_cast<const uint8_t*>(contents.data()), kRecordSize, bytes.begin());
  return bytes;
}

// New background: the low three bits of the old foreground; new foreground:
// the whole old background nibble (the blink bit thereby becomes intensity).
uint8_t ExchangeNibbles(uint8_t color) {
  return static_cast<uint8_t>(((color & 0x07) << 4) | (color >> 4));
}

Status WriteRecord(std::string_view file_name, const ConfigRecord& record) {
  const RecordBytes bytes = EncodeRecord(record);
  return platform::WriteFileAtomically(
      file_name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A file that ends before the record does.
Status ShortRecord(std::string_view file_name) {
  return Status::Failed(EIO, std::string(file_name) + ": shorter than a configuration record");
}

}  // namespace

Status LoadRecord(std::string_view file_name, ConfigRecord& record, WorkingValues& values) {
  record = DecodeRecord(RecordBytes{});
  std::fill_n(record.BorderChars.begin(), kBlankBorderChars, ' ');

  std::string contents;
  Status status = platform::ReadFile(file_name, contents, kRecordSize);
  if (status.ok()) {
    if (contents.size() == kRecordSize) {
      record = DecodeRecord(ToBytes(contents));
    } else {
      status = ShortRecord(file_name);  // the filled values stay
    }
  }
  // The block shows at most 10 lines; a height no program could have stored
  // must not become a line count.
  if (record.BorderHeight > kMaxBorderHeight) record.BorderHeight = 0;

  values.SigFileName = ShortString<255>(record.SigFile.view());
  values.LineWidth = record.BorderWidth;
  values.PhraseLeft = 2;
  values.PhraseRight = values.LineWidth;
  values.ListTop = record.PhraseNumber;
  values.CharSet = static_cast<uint8_t>(record.CharSet & 0xFF);
  if (record.StatusColor == 0) record.StatusColor = kDefaultStatusColor;
  values.ArrowColor = ExchangeNibbles(record.PhraseColor);
  values.FormatActive = record.FormatOn != 0;
  values.TagLineShown = record.BorderOn != 0 && record.TagLineOn != 0;
  return status;
}

Status StoreRecord(std::string_view file_name, ConfigRecord& record, const FoldBackValues& values) {
  uint8_t line_count = values.LineCount;
  if (values.TagLineShown) {
    record.TagLineOn = kFlagOn;
    // The tag-line is the block's last line and is not part of the height.
    if (line_count > 0) --line_count;
  } else {
    record.TagLineOn = kFlagOff;
  }
  record.FormatOn = values.FormatActive ? kFlagOn : kFlagOff;
  // Lines inside the border; a block of fewer than two lines has none.
  record.BorderHeight = line_count >= 2 ? static_cast<uint8_t>(line_count - 2) : 0;
  record.BorderHeight = std::min(record.BorderHeight, kMaxBorderHeight);
  record.SigFile.Assign(values.SigFileName.view());
  record.PhraseNumber = values.CurrentPhrase;
  record.CharSet = values.CharSet;
  return WriteRecord(file_name, record);
}

Status OpenForEditing(std::string_view file_name, ConfigRecord& record) {
  std::string contents;
  Status status = platform::ReadFile(file_name, contents, kRecordSize);
  if (!status.ok()) return status;
  if (contents.size() < kRecordSize) return ShortRecord(file_name);
  record = DecodeRecord(ToBytes(contents));

  RecordBytes version{};
  record.Version = ShortString<10>::Decode(version.data());
  record.Version.Assign(kSetupVersion);
  record.Reserved248 = kSetupStamp248;
  record.BorderHeight = 0;
  return Status::Ok();
}

Status SaveRecord(std::string_view file_name, const ConfigRecord& record) {
  return WriteRecord(file_name, record);
}

}  // namespace pelko::config
