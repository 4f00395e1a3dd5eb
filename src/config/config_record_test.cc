/*
 * Checks the record's file layout from both directions. Fields() is a table giving each field's
 * place, a setter and the bytes expected there, written as plain numbers so that it does not
 * depend on the offset constants under test. Two tests walk that table, one for the encoding of
 * single fields and one for gaps or overlaps. The others decode patterned, random and damaged
 * bytes and try the small accessors for the text mode and the character tables.
 */
#include "config/config_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pelko::config {
namespace {

// One row of the layout table. The setter changes just this field of a fresh record, and expected
// must hold exactly size bytes, since the encoding test indexes it by the distance from offset.
struct FieldCase {
  const char* name;
  std::size_t offset;
  std::size_t size;
  std::function<void(ConfigRecord&)> set;
  std::vector<uint8_t> expected;  // the field's bytes in the file
};

// Builds the file form by hand: the length, the characters, then zeros up to the capacity. "3.30"
// with capacity 10 gives 4, the four characters and six zeros, 11 bytes. The text must not be
// longer than the capacity, or the loop would write past the end.
std::vector<uint8_t> StringBytes(std::size_t capacity, std::string_view text) {
  std::vector<uint8_t> bytes(capacity + 1, 0);
  bytes[0] = static_cast<uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i + 1] = static_cast<uint8_t>(text[i]);
  return bytes;
}

// The expected counterpart of FillCounting: both use from + i, so the same start value gives the
// same bytes. Consecutive values make a shifted or reversed copy show up.
template <std::size_t N>
std::vector<uint8_t> Counting(uint8_t from) {
  std::vector<uint8_t> bytes(N);
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<uint8_t>(from + i);
  return bytes;
}

template <std::size_t N>
void FillCounting(std::array<uint8_t, N>& field, uint8_t from) {
  for (std::size_t i = 0; i < N; ++i) field[i] = static_cast<uint8_t>(from + i);
}

// The rows must stay in file order, because the coverage test expects each to begin where the one
// before ended. The values are non-zero so that they stand out from the zeros of an otherwise
// default record.
std::vector<FieldCase> Fields() {
  return {
      {"Version", 0, 11, [](ConfigRecord& r) { r.Version.Assign("3.30"); },
       StringBytes(10, "3.30")},
      {"SigFile", 11, 79, [](ConfigRecord& r) { r.SigFile.Assign("PELKO.SIG"); },
       StringBytes(78, "PELKO.SIG")},
      {"PhraseFile", 90, 79, [](ConfigRecord& r) { r.PhraseFile.Assign("C:\\TAGS.TXT"); },
       StringBytes(78, "C:\\TAGS.TXT")},
      {"TagLine", 169, 79, [](ConfigRecord& r) { r.TagLine.Assign("hello"); },
       StringBytes(78, "hello")},
      {"Reserved248", 248, 1, [](ConfigRecord& r) { r.Reserved248 = 0x80; }, {0x80}},
      {"BorderChars", 249, 44, [](ConfigRecord& r) { FillCounting(r.BorderChars, 1); },
       Counting<44>(1)},
      {"CutLineOn", 293, 1, [](ConfigRecord& r) { r.CutLineOn = 0xFF; }, {0xFF}},
      {"FormatOn", 294, 1, [](ConfigRecord& r) { r.FormatOn = 0xFE; }, {0xFE}},
      {"TagLineOn", 295, 1, [](ConfigRecord& r) { r.TagLineOn = 0xFD; }, {0xFD}},
      {"BorderOn", 296, 1, [](ConfigRecord& r) { r.BorderOn = 0xFC; }, {0xFC}},
      {"UnicodeOn", 297, 1, [](ConfigRecord& r) { r.UnicodeOn = 0x33; }, {0x33}},
      {"SevenBitMap", 298, 128, [](ConfigRecord& r) { FillCounting(r.SevenBitMap, 100); },
       Counting<128>(100)},
      {"BorderWidth", 426, 1, [](ConfigRecord& r) { r.BorderWidth = 76; }, {76}},
      {"BorderHeight", 427, 1, [](ConfigRecord& r) { r.BorderHeight = 5; }, {5}},
      {"PhraseNumber", 428, 2, [](ConfigRecord& r) { r.PhraseNumber = 0x1234; }, {0x34, 0x12}},
      {"CharSet", 430, 2, [](ConfigRecord& r) { r.CharSet = 0xAB0C; }, {0x0C, 0xAB}},
      {"FrameColor", 432, 1, [](ConfigRecord& r) { r.FrameColor = 0x1F; }, {0x1F}},
      {"SigColor", 433, 1, [](ConfigRecord& r) { r.SigColor = 0x2F; }, {0x2F}},
      {"PhraseColor", 434, 1, [](ConfigRecord& r) { r.PhraseColor = 0x3F; }, {0x3F}},
      {"SelectColor", 435, 1, [](ConfigRecord& r) { r.SelectColor = 0x4F; }, {0x4F}},
      {"PromptColor", 436, 1, [](ConfigRecord& r) { r.PromptColor = 0x5F; }, {0x5F}},
      {"HelpColor", 437, 1, [](ConfigRecord& r) { r.HelpColor = 0x6F; }, {0x6F}},
      {"ViewFrameColor", 438, 1, [](ConfigRecord& r) { r.ViewFrameColor = 0x7F; }, {0x7F}},
      {"ViewTextColor", 439, 1, [](ConfigRecord& r) { r.ViewTextColor = 0x8F; }, {0x8F}},
      {"MessageColor", 440, 1, [](ConfigRecord& r) { r.MessageColor = 0x9F; }, {0x9F}},
      {"StatusColor", 441, 1, [](ConfigRecord& r) { r.StatusColor = 0xAF; }, {0xAF}},
      {"Reserved442", 442, 6, [](ConfigRecord& r) { FillCounting(r.Reserved442, 200); },
       Counting<6>(200)},
  };
}

TEST(ConfigRecordTest, EveryFieldIsEncodedAtItsOffsetAndNowhereElse) {
  for (const FieldCase& field : Fields()) {
    ConfigRecord record;
    field.set(record);
    const RecordBytes bytes = EncodeRecord(record);
    for (std::size_t i = 0; i < kRecordSize; ++i) {
      // Bytes outside the field must be zero, which catches a write that lands at the wrong offset
      // or runs into a neighbour.
      bool inside = i >= field.offset && i < field.offset + field.size;
      uint8_t expected = inside ? field.expected[i - field.offset] : 0;
      ASSERT_EQ(bytes[i], expected) << "field " << field.name << ", byte " << i;
    }
    // Decoding the bytes gives a record that encodes to the same bytes.
    EXPECT_EQ(EncodeRecord(DecodeRecord(bytes)), bytes) << "field " << field.name;
  }
}

// Follows the end of each row to the start of the next: 0 + 11 = 11, 11 + 79 = 90, and so on to
// 442 + 6 = 448. A gap, an overlap or a missing row breaks the chain.
TEST(ConfigRecordTest, TheFieldsCoverTheRecordWithoutGaps) {
  std::size_t next = 0;
  for (const FieldCase& field : Fields()) {
    EXPECT_EQ(field.offset, next) << "field " << field.name;
    EXPECT_EQ(field.expected.size(), field.size) << "field " << field.name;
    next = field.offset + field.size;
  }
  EXPECT_EQ(next, kRecordSize);
}

TEST(ConfigRecordTest, DecodesEveryFieldFromItsBytes) {
  RecordBytes bytes{};
  // Since 7 is odd, values repeat only after 256 positions, so a field read from a nearby wrong
  // offset gives a different byte.
  for (std::size_t i = 0; i < kRecordSize; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  // The pattern would put 119 and 160 in the length bytes at 90 and 169, above the capacity of 78,
  // so the lengths are set by hand to cover short, full and empty strings.
  bytes[offset::kVersion] = 3;
  bytes[offset::kSigFile] = 2;
  bytes[offset::kPhraseFile] = 78;
  bytes[offset::kTagLine] = 0;
  const ConfigRecord r = DecodeRecord(bytes);
  EXPECT_EQ(r.Version.size(), 3u);
  // Character i lies at offset + 1 + i because of the length byte: SigFile[1] is at 11 + 1 + 1 =
  // 13 and PhraseFile[77] at 90 + 1 + 77 = 168.
  EXPECT_EQ(r.Version[0], bytes[1]);
  EXPECT_EQ(r.SigFile.size(), 2u);
  EXPECT_EQ(r.SigFile[1], bytes[13]);
  EXPECT_EQ(r.PhraseFile.size(), 78u);
  EXPECT_EQ(r.PhraseFile[77], bytes[168]);
  EXPECT_TRUE(r.TagLine.empty());
  EXPECT_EQ(r.Reserved248, bytes[248]);
  EXPECT_EQ(r.BorderChars[0], bytes[249]);
  EXPECT_EQ(r.BorderChars[43], bytes[292]);
  EXPECT_EQ(r.BorderOn, bytes[296]);
  EXPECT_EQ(r.SevenBitMap[127], bytes[425]);
  EXPECT_EQ(r.BorderWidth, bytes[426]);
  EXPECT_EQ(r.PhraseNumber, bytes[428] | (bytes[429] << 8));
  EXPECT_EQ(r.CharSet, bytes[430] | (bytes[431] << 8));
  EXPECT_EQ(r.StatusColor, bytes[441]);
  EXPECT_EQ(r.Reserved442[5], bytes[447]);
}

TEST(ConfigRecordTest, RandomBytesSurviveDecodeAndEncode) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(2024);
  for (int round = 0; round < 200; ++round) {
    RecordBytes bytes;
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    // Length bytes within the capacities; longer ones are the damaged case below.
    bytes[offset::kVersion] %= 11;
    bytes[offset::kSigFile] %= 79;
    bytes[offset::kPhraseFile] %= 79;
    bytes[offset::kTagLine] %= 79;
    // Comparing whole arrays also requires the bytes past a string's length to come through
    // unchanged, although record equality ignores them.
    ASSERT_EQ(EncodeRecord(DecodeRecord(bytes)), bytes) << "round " << round;
  }
}

TEST(ConfigRecordTest, ALengthByteAboveTheCapacityIsReadAsTheCapacity) {
  struct Case {
    const char* field;
    std::size_t at;
    std::size_t capacity;
    // The strings have different types for different capacities; a plain function pointer, to
    // which a lambda without captures converts, lets one table hold them.
    std::size_t (*size)(const ConfigRecord&);
  };
  const Case cases[] = {
      {"Version", offset::kVersion, 10, [](const ConfigRecord& r) { return r.Version.size(); }},
      {"SigFile", offset::kSigFile, 78, [](const ConfigRecord& r) { return r.SigFile.size(); }},
      {"PhraseFile", offset::kPhraseFile, 78,
       [](const ConfigRecord& r) { return r.PhraseFile.size(); }},
      {"TagLine", offset::kTagLine, 78, [](const ConfigRecord& r) { return r.TagLine.size(); }},
  };
  for (const Case& c : cases) {
    // One above the capacity tests the boundary (11 for Version, 79 for the others); 255 is the
    // largest value a length byte can hold.
    for (int length : {static_cast<int>(c.capacity) + 1, 200, 255}) {
      RecordBytes bytes;
      bytes.fill('x');
      bytes[c.at] = static_cast<uint8_t>(length);
      const ConfigRecord r = DecodeRecord(bytes);
      EXPECT_EQ(c.size(r), c.capacity) << c.field << " length byte " << length;
      // Written back with the capacity; the field's characters stay as they were.
      const RecordBytes again = EncodeRecord(r);
      EXPECT_EQ(again[c.at], c.capacity) << c.field << " length byte " << length;
      // This is the field's last character, for example byte 0 + 10 for Version, so it shows that
      // the full capacity was kept.
      EXPECT_EQ(again[c.at + c.capacity], 'x') << c.field << " length byte " << length;
    }
  }
}

TEST(ConfigRecordTest, TheByteAt297ChoosesTheTextMode) {
  // Records of the old format hold 0x00 there and stay in PC mode.
  for (int byte : {0x00, 0xFF, 0x01, 0x80}) {
    RecordBytes bytes{};
    bytes[offset::kUnicodeOn] = static_cast<uint8_t>(byte);
    const ConfigRecord r = DecodeRecord(bytes);
    EXPECT_EQ(r.UnicodeOn, byte);
    EXPECT_EQ(TextModeOf(r), byte == 0 ? TextMode::kPc : TextMode::kUnicode) << byte;
    // The literal 297 pins the position in the file even if the constant were changed.
    EXPECT_EQ(EncodeRecord(r)[297], byte);
  }
  EXPECT_EQ(TextModeOf(ConfigRecord{}), TextMode::kPc);
}

TEST(ConfigRecordTest, BorderCharAndSevenBitCharPickTheirEntries) {
  ConfigRecord r;
  FillCounting(r.BorderChars, 1);
  EXPECT_EQ(BorderChar(r, kExtendedSet, role::kLeftEdge), 1);
  // Entry k of a set is at index CharSet + k - 1. Filled from 1, index 0 + 12 - 1 = 11 holds 12,
  // and in the set starting at 12 the same role is at index 23, which holds 24.
  EXPECT_EQ(BorderChar(r, kExtendedSet, role::kTagMark), 12);
  EXPECT_EQ(BorderChar(r, kSevenBitSet, role::kLeftEdge), 13);
  EXPECT_EQ(BorderChar(r, kSevenBitSet, role::kTagMark), 24);
  r.SevenBitMap[130 - 128] = 'e';
  EXPECT_EQ(SevenBitChar(r, 130), 'e');
  // Codes below 128 are returned without a lookup, as the map has no entry for them.
  EXPECT_EQ(SevenBitChar(r, 'A'), 'A');
}

}  // namespace
}  // namespace pelko::config
