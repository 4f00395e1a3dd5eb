/*
 * Converts a ConfigRecord to and from its 448-byte file form. EncodeRecord and DecodeRecord mirror
 * each other field by field, and both take their positions from the offset constants, so the order
 * of their lines does not matter but a field must appear in both. Small helpers handle strings,
 * byte arrays and 16-bit words; none of them checks bounds, so the offsets must leave room for
 * each field.
 */
#include "config/config_record.h"

#include <algorithm>

namespace pelko::config {

namespace {

// A string of capacity N takes N + 1 bytes from position at, the first being its length.
template <std::size_t N>
void PutString(RecordBytes& bytes, std::size_t at, const ShortString<N>& text) {
  text.Encode(bytes.data() + at);
}

// N cannot be deduced from the arguments, so the caller names it, and it must match the field's
// capacity.
template <std::size_t N>
ShortString<N> GetString(const RecordBytes& bytes, std::size_t at) {
  return ShortString<N>::Decode(bytes.data() + at);
}

// The length comes from the array's type, so resizing a field in the struct also changes how many
// bytes are written here.
template <std::size_t N>
void PutBytes(RecordBytes& bytes, std::size_t at, const std::array<uint8_t, N>& field) {
  std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

template <std::size_t N>
void GetBytes(const RecordBytes& bytes, std::size_t at, std::array<uint8_t, N>& field) {
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), N, field.begin());
}

// Low byte first whatever the machine's own order: 0x1234 is stored as 0x34, 0x12.
void PutWord(RecordBytes& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The high byte is widened to int before the shift, so no bits are lost: 0x34, 0x12 gives 0x34 |
// 0x1200 = 0x1234.
uint16_t GetWord(const RecordBytes& bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

RecordBytes EncodeRecord(const ConfigRecord& r) {
  // Starts from zeros, so a field left out below would be written as zero bytes.
  RecordBytes b{};
  PutString(b, offset::kVersion, r.Version);
  PutString(b, offset::kSigFile, r.SigFile);
  PutString(b, offset::kPhraseFile, r.PhraseFile);
  PutString(b, offset::kTagLine, r.TagLine);
  // The reserved bytes are carried along too, so that reading a file and writing it back does not
  // change them.
  b[offset::kReserved248] = r.Reserved248;
  PutBytes(b, offset::kBorderChars, r.BorderChars);
  b[offset::kCutLineOn] = r.CutLineOn;
  b[offset::kFormatOn] = r.FormatOn;
  b[offset::kTagLineOn] = r.TagLineOn;
  b[offset::kBorderOn] = r.BorderOn;
  b[offset::kUnicodeOn] = r.UnicodeOn;
  PutBytes(b, offset::kSevenBitMap, r.SevenBitMap);
  b[offset::kBorderWidth] = r.BorderWidth;
  b[offset::kBorderHeight] = r.BorderHeight;
  PutWord(b, offset::kPhraseNumber, r.PhraseNumber);
  PutWord(b, offset::kCharSet, r.CharSet);
  b[offset::kFrameColor] = r.FrameColor;
  b[offset::kSigColor] = r.SigColor;
  b[offset::kPhraseColor] = r.PhraseColor;
  b[offset::kSelectColor] = r.SelectColor;
  b[offset::kPromptColor] = r.PromptColor;
  b[offset::kHelpColor] = r.HelpColor;
  b[offset::kViewFrameColor] = r.ViewFrameColor;
  b[offset::kViewTextColor] = r.ViewTextColor;
  b[offset::kMessageColor] = r.MessageColor;
  b[offset::kStatusColor] = r.StatusColor;
  PutBytes(b, offset::kReserved442, r.Reserved442);
  return b;
}

ConfigRecord DecodeRecord(const RecordBytes& b) {
  ConfigRecord r;
  r.Version = GetString<10>(b, offset::kVersion);
  r.SigFile = GetString<78>(b, offset::kSigFile);
  r.PhraseFile = GetString<78>(b, offset::kPhraseFile);
  r.TagLine = GetString<78>(b, offset::kTagLine);
  r.Reserved248 = b[offset::kReserved248];
  GetBytes(b, offset::kBorderChars, r.BorderChars);
  r.CutLineOn = b[offset::kCutLineOn];
  r.FormatOn = b[offset::kFormatOn];
  r.TagLineOn = b[offset::kTagLineOn];
  r.BorderOn = b[offset::kBorderOn];
  r.UnicodeOn = b[offset::kUnicodeOn];
  GetBytes(b, offset::kSevenBitMap, r.SevenBitMap);
  r.BorderWidth = b[offset::kBorderWidth];
  r.BorderHeight = b[offset::kBorderHeight];
  r.PhraseNumber = GetWord(b, offset::kPhraseNumber);
  r.CharSet = GetWord(b, offset::kCharSet);
  r.FrameColor = b[offset::kFrameColor];
  r.SigColor = b[offset::kSigColor];
  r.PhraseColor = b[offset::kPhraseColor];
  r.SelectColor = b[offset::kSelectColor];
  r.PromptColor = b[offset::kPromptColor];
  r.HelpColor = b[offset::kHelpColor];
  r.ViewFrameColor = b[offset::kViewFrameColor];
  r.ViewTextColor = b[offset::kViewTextColor];
  r.MessageColor = b[offset::kMessageColor];
  r.StatusColor = b[offset::kStatusColor];
  GetBytes(b, offset::kReserved442, r.Reserved442);
  return r;
}

}  // namespace pelko::config
