#include "config/record_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/attribute.h"
#include "base/strings.h"
#include "base/version.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace pelko::config {

namespace {

// The border characters that the load fills with blanks before reading, so
// that a file that supplies nothing still draws a blank border.
constexpr std::size_t kBlankBorderChars = 16;
constexpr uint8_t kDefaultStatusColor = 0x70;
// The highest BorderHeight a block can have: 10 lines, two of them the border.
constexpr uint8_t kMaxBorderHeight = 9;
constexpr uint8_t kSetupStamp248 = 0x80;

RecordBytes ToBytes(const std::string& contents) {
  RecordBytes bytes{};
  std::copy_n(reinterpret_cast<const uint8_t*>(contents.data()), kRecordSize, bytes.begin());
  return bytes;
}

// The fields of the record as a write compares them: a text by its length
// byte and as many characters as that says (a length above the capacity
// counts as the capacity), anything else byte for byte.
struct Field {
  std::size_t at;
  std::size_t size;
  bool text = false;
};

constexpr Field kFields[] = {
    {offset::kVersion, 11, true}, {offset::kSigFile, 79, true}, {offset::kPhraseFile, 79, true},
    {offset::kTagLine, 79, true}, {offset::kReserved248, 1},    {offset::kBorderChars, 44},
    {offset::kCutLineOn, 1},      {offset::kFormatOn, 1},       {offset::kTagLineOn, 1},
    {offset::kBorderOn, 1},       {offset::kUnicodeOn, 1},      {offset::kSevenBitMap, 128},
    {offset::kBorderWidth, 1},    {offset::kBorderHeight, 1},   {offset::kPhraseNumber, 2},
    {offset::kCharSet, 2},        {offset::kFrameColor, 1},     {offset::kSigColor, 1},
    {offset::kPhraseColor, 1},    {offset::kSelectColor, 1},    {offset::kPromptColor, 1},
    {offset::kHelpColor, 1},      {offset::kViewFrameColor, 1}, {offset::kViewTextColor, 1},
    {offset::kMessageColor, 1},   {offset::kStatusColor, 1},    {offset::kReserved442, 6},
};

constexpr bool FieldsCoverTheRecord() {
  std::size_t at = 0;
  for (const Field& field : kFields) {
    if (field.at != at) return false;
    at += field.size;
  }
  return at == kRecordSize;
}
static_assert(FieldsCoverTheRecord(), "every byte of the record belongs to one field");

bool SameField(const RecordBytes& a, const RecordBytes& b, const Field& field) {
  auto from = [](const RecordBytes& bytes, std::size_t at) {
    return bytes.begin() + static_cast<std::ptrdiff_t>(at);
  };
  if (!field.text) {
    return std::equal(from(a, field.at), from(a, field.at + field.size), from(b, field.at));
  }
  const std::size_t capacity = field.size - 1;
  const std::size_t length = std::min<std::size_t>(a[field.at], capacity);
  if (length != std::min<std::size_t>(b[field.at], capacity)) return false;
  return std::equal(from(a, field.at + 1), from(a, field.at + 1 + length), from(b, field.at + 1));
}

Status WriteBytes(std::string_view file_name, const RecordBytes& bytes,
                  const platform::FaultPlan* faults) {
  return platform::WriteFileAtomically(
      file_name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
      platform::NameCase::kBlind, platform::Flush::kToDisk, faults);
}

// The status with the name as the caller gave it in place of the resolved one.
Status Named(Status status, std::string_view resolved, std::string_view file_name) {
  if (status.message().rfind(resolved, 0) == 0) {
    return status.WithMessage(std::string(file_name) + status.message().substr(resolved.size()));
  }
  return status;
}

// A file that ends before the record does.
Status ShortRecord(std::string_view file_name, std::size_t size) {
  return Status::Failed(EIO, std::string(file_name) + ": not a configuration record (" +
                                 std::to_string(size) + " bytes)");
}

// A file that goes on after the record: something else, which a rewrite of
// the record would cut.
Status LongRecord(std::string_view file_name) {
  return Status::Failed(EIO, std::string(file_name) + ": longer than a configuration record");
}

// Do the two records differ in nothing but the phrase number?
bool OnlyPhraseNumberDiffers(const RecordBytes& a, const RecordBytes& b) {
  const auto at = static_cast<std::ptrdiff_t>(offset::kPhraseNumber);
  return std::equal(a.begin(), a.begin() + at, b.begin()) &&
         std::equal(a.begin() + at + 2, a.end(), b.begin() + at + 2);
}

// One byte more than a record, so that a longer file is told.
constexpr std::size_t kReadLimit = kRecordSize + 1;

}  // namespace

Status WriteChanges(std::string_view file_name, const ConfigRecord& record,
                    const LoadedRecord& loaded, const platform::FaultPlan* faults) {
  // What could not be read is not known, so nothing of it may be replaced.
  if (!loaded.read.ok() && !loaded.read.missing()) return loaded.read;
  const RecordBytes wanted = EncodeRecord(record);

  // The other program's write, if it comes, waits for this one and then
  // reads its result.
  // A record deleted or moved away since is not made again: it is written
  // onto an existing file only.
  const std::string path = platform::ResolveName(file_name);
  platform::FileLock lock;
  const Status locked = platform::LockFile(path, lock, faults);
  if (!locked.ok()) return Named(locked, path, file_name);

  std::string contents;
  Status now = platform::ReadFile(path, contents, kReadLimit, platform::NameCase::kBlind, faults);
  if (!now.ok()) return Named(now, path, file_name);
  // An empty file has nothing to lose; a short or long one may be anything.
  if (contents.empty()) return WriteBytes(file_name, wanted, faults);
  if (contents.size() < kRecordSize) return ShortRecord(file_name, contents.size());
  if (contents.size() > kRecordSize) return LongRecord(file_name);
  const RecordBytes before = ToBytes(contents);
  RecordBytes bytes = before;
  for (const Field& field : kFields) {
    if (SameField(wanted, loaded.bytes, field)) continue;
    std::copy_n(wanted.begin() + static_cast<std::ptrdiff_t>(field.at), field.size,
                bytes.begin() + static_cast<std::ptrdiff_t>(field.at));
  }
  // Most runs change no more than the next phrase's number. Its two bytes
  // lie in one sector, so they are written in place, unflushed: a crash
  // leaves the old number or the new one, and an old number only shows
  // another phrase next time. The write still dates the file, which keeps
  // the chooser's newest-first order. A setting changes the record whole.
  if (OnlyPhraseNumberDiffers(before, bytes)) {
    const auto* number = reinterpret_cast<const char*>(bytes.data() + offset::kPhraseNumber);
    if (platform::WriteInPlace(lock, path, offset::kPhraseNumber, std::string_view(number, 2),
                               faults)
            .ok()) {
      return Status::Ok();
    }
  }
  return WriteBytes(file_name, bytes, faults);
}

RecordLoad LoadRecord(std::string_view file_name) {
  RecordLoad load;
  ConfigRecord& record = load.record;
  WorkingValues& values = load.values;
  LoadedRecord& loaded = load.loaded;
  record = DecodeRecord(RecordBytes{});
  std::fill_n(record.BorderChars.begin(), kBlankBorderChars, ' ');

  std::string contents;
  Status status = platform::ReadFile(file_name, contents, kReadLimit);
  loaded.bytes_read = status.ok();
  loaded.size = contents.size();
  if (status.ok()) {
    // A longer file gives its first 448 bytes, as a record, and is never
    // written; a shorter one (an empty one too) leaves the filled values.
    if (contents.size() >= kRecordSize) record = DecodeRecord(ToBytes(contents));
    if (contents.size() > kRecordSize) status = LongRecord(file_name);
    if (contents.size() < kRecordSize) status = ShortRecord(file_name, contents.size());
  }
  loaded.read = status;
  loaded.bytes = EncodeRecord(record);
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
  return load;
}

bool NotARecord(const LoadedRecord& loaded) {
  return loaded.bytes_read && loaded.size < kRecordSize;
}

bool Unreadable(const LoadedRecord& loaded) {
  return !loaded.bytes_read && !loaded.read.ok() && !loaded.read.missing();
}

Status StoreRecord(std::string_view file_name, ConfigRecord& record, const FoldBackValues& values,
                   const LoadedRecord& loaded, const platform::FaultPlan* faults) {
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
  // Unicode mode cuts a long name before a character, never inside one.
  const bool unicode = TextModeOf(record) == TextMode::kUnicode;
  record.SigFile.Assign(unicode ? Utf8Prefix(values.SigFileName.view(), 78)
                                : values.SigFileName.view());
  record.PhraseNumber = values.CurrentPhrase;
  record.CharSet = values.CharSet;
  return WriteChanges(file_name, record, loaded, faults);
}

RecordEdit OpenForEditing(std::string_view file_name) {
  RecordEdit edit;
  ConfigRecord& record = edit.record;
  LoadedRecord& loaded = edit.loaded;
  std::string contents;
  loaded.read = platform::ReadFile(file_name, contents, kReadLimit);
  loaded.bytes_read = loaded.read.ok();
  // A file that is not exactly a record could never be saved: say so now,
  // before the user makes changes that would be lost.
  if (loaded.read.ok() && contents.size() < kRecordSize) {
    loaded.read = ShortRecord(file_name, contents.size());
  }
  if (loaded.read.ok() && contents.size() > kRecordSize) loaded.read = LongRecord(file_name);
  if (!loaded.read.ok()) return edit;
  loaded.bytes = ToBytes(contents);
  record = DecodeRecord(loaded.bytes);

  RecordBytes version{};
  record.Version = ShortString<10>::Decode(version.data());
  record.Version.Assign(kPelkoVersion);
  record.Reserved248 = kSetupStamp248;
  record.BorderHeight = 0;
  return edit;
}

Status SaveRecord(std::string_view file_name, const ConfigRecord& record, LoadedRecord& loaded,
                  const platform::FaultPlan* faults) {
  Status saved = WriteChanges(file_name, record, loaded, faults);
  if (saved.ok()) {
    loaded.read = Status::Ok();
    loaded.bytes = EncodeRecord(record);
  }
  return saved;
}

}  // namespace pelko::config
