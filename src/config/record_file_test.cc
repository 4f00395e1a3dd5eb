#include "config/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>

#include "support/temp_dir.h"

namespace pelko::config {
namespace {

using pelko::test_support::TempDir;

std::string AsString(const RecordBytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

RecordBytes AsBytes(const std::string& text) {
  RecordBytes bytes{};
  EXPECT_EQ(text.size(), kRecordSize);
  for (std::size_t i = 0; i < kRecordSize && i < text.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(text[i]);
  }
  return bytes;
}

// The record of load steps 1 and 2 as it reaches the run: zero bytes, blank
// border characters 1 to 16, StatusColor 0x70.
RecordBytes FilledRecord() {
  RecordBytes bytes{};
  for (std::size_t i = 0; i < 16; ++i) bytes[offset::kBorderChars + i] = ' ';
  bytes[offset::kStatusColor] = 0x70;
  return bytes;
}

RecordBytes RandomRecord(uint32_t seed) {
  std::mt19937 random(seed);
  RecordBytes bytes;
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(LoadRecordTest, AFileThatSuppliesNothingLeavesTheFilledRecord) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string name;
    Status::Kind kind;
    int error;
  };
  dir.Write("empty.pko", "");
  dir.Write("short.pko", std::string(447, '\x11'));
  std::filesystem::create_directory(dir.Path("dir.pko"));
  const Case cases[] = {
      {"missing", dir.Path("missing.pko"), Status::Kind::kMissing, ENOENT},
      {"missing directory", dir.Path("nowhere/x.pko"), Status::Kind::kMissing, ENOENT},
      {"empty", dir.Path("empty.pko"), Status::Kind::kFailed, EIO},
      {"447 bytes", dir.Path("short.pko"), Status::Kind::kFailed, EIO},
      {"a directory", dir.Path("dir.pko"), Status::Kind::kFailed, EISDIR},
  };
  for (const Case& c : cases) {
    ConfigRecord record;
    record.SigFile.Assign("left over");
    WorkingValues values;
    const Status status = LoadRecord(c.name, record, values);
    EXPECT_EQ(status.kind, c.kind) << c.what;
    EXPECT_EQ(status.error, c.error) << c.what;
    EXPECT_EQ(status.message.rfind(c.name + ": ", 0), 0u) << c.what << ": " << status.message;
    EXPECT_EQ(EncodeRecord(record), FilledRecord()) << c.what;
    EXPECT_TRUE(values.SigFileName.empty()) << c.what;
    EXPECT_EQ(values.LineWidth, 0) << c.what;
    EXPECT_EQ(values.PhraseLeft, 2) << c.what;
    EXPECT_FALSE(values.TagLineShown) << c.what;
  }
}

TEST(LoadRecordTest, ReadsOnlyTheFirst448Bytes) {
  TempDir dir;
  RecordBytes bytes = RandomRecord(1);
  bytes[offset::kVersion] = 4;
  bytes[offset::kSigFile] = 9;
  bytes[offset::kPhraseFile] = 9;
  bytes[offset::kTagLine] = 9;
  bytes[offset::kBorderHeight] = 3;
  bytes[offset::kStatusColor] = 0x1F;
  dir.Write("long.pko", AsString(bytes) + std::string(1000, '\xAA'));
  ConfigRecord record;
  WorkingValues values;
  EXPECT_EQ(LoadRecord(dir.Path("long.pko"), record, values).kind, Status::Kind::kOk);
  EXPECT_EQ(EncodeRecord(record), bytes);
}

TEST(LoadRecordTest, RandomBytesLoadAndStoreWithinTheRecord) {
  TempDir dir;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    const RecordBytes bytes = RandomRecord(seed);
    dir.Write("random.pko", AsString(bytes));
    ConfigRecord record;
    WorkingValues values;
    ASSERT_EQ(LoadRecord(dir.Path("random.pko"), record, values).kind, Status::Kind::kOk);
    EXPECT_LE(record.BorderHeight, 9) << "seed " << seed;
    EXPECT_NE(record.StatusColor, 0) << "seed " << seed;
    FoldBackValues back{values.TagLineShown, 11,
                        values.FormatActive, values.SigFileName,
                        values.ListTop,      values.CharSet};
    ASSERT_TRUE(StoreRecord(dir.Path("random.pko"), record, back).ok());
    const std::string stored = dir.Read("random.pko");
    ASSERT_EQ(stored.size(), kRecordSize) << "seed " << seed;
    EXPECT_LE(static_cast<uint8_t>(stored[offset::kBorderHeight]), 9) << "seed " << seed;
    // Fields that the run does not fold back keep their bytes; the text
    // mode is one of them.
    EXPECT_EQ(static_cast<uint8_t>(stored[offset::kUnicodeOn]), bytes[offset::kUnicodeOn])
        << "seed " << seed;
    for (std::size_t i = offset::kBorderChars; i < offset::kFormatOn; ++i) {
      EXPECT_EQ(static_cast<uint8_t>(stored[i]), bytes[i]) << "seed " << seed << " byte " << i;
    }
    for (std::size_t i = offset::kSevenBitMap; i < offset::kBorderHeight; ++i) {
      EXPECT_EQ(static_cast<uint8_t>(stored[i]), bytes[i]) << "seed " << seed << " byte " << i;
    }
  }
}

TEST(LoadRecordTest, DerivesTheWorkingValues) {
  TempDir dir;
  ConfigRecord file;
  file.SigFile.Assign("C:\\PELKO\\HOME.SIG");
  file.BorderWidth = 76;
  file.PhraseNumber = 513;
  file.CharSet = 0x550C;
  file.PhraseColor = 0x1E;
  file.FormatOn = 0x01;
  file.BorderOn = 0x80;
  file.TagLineOn = 0xFF;
  file.StatusColor = 0x4E;
  dir.Write("a.pko", AsString(EncodeRecord(file)));
  ConfigRecord record;
  WorkingValues values;
  ASSERT_EQ(LoadRecord(dir.Path("a.pko"), record, values).kind, Status::Kind::kOk);
  EXPECT_EQ(values.SigFileName, "C:\\PELKO\\HOME.SIG");
  EXPECT_EQ(values.LineWidth, 76);
  EXPECT_EQ(values.PhraseLeft, 2);
  EXPECT_EQ(values.PhraseRight, 76);
  EXPECT_EQ(values.ListTop, 513);
  EXPECT_EQ(values.CharSet, 12);
  EXPECT_EQ(values.ArrowColor, 0x61);
  EXPECT_TRUE(values.FormatActive);
  EXPECT_TRUE(values.TagLineShown);
  EXPECT_EQ(record.StatusColor, 0x4E);
}

TEST(LoadRecordTest, ArrowColorExchangesTheNibbles) {
  const std::pair<uint8_t, uint8_t> cases[] = {{0x1E, 0x61}, {0x70, 0x07}, {0x0F, 0x70},
                                               {0xF1, 0x1F}, {0x00, 0x00}, {0x8E, 0x68}};
  TempDir dir;
  for (auto [phrase, arrow] : cases) {
    ConfigRecord file;
    file.PhraseColor = phrase;
    dir.Write("c.pko", AsString(EncodeRecord(file)));
    ConfigRecord record;
    WorkingValues values;
    LoadRecord(dir.Path("c.pko"), record, values);
    EXPECT_EQ(values.ArrowColor, arrow) << "PhraseColor " << int{phrase};
  }
}

TEST(LoadRecordTest, TagLineShownNeedsBorderAndTagLine) {
  struct Case {
    uint8_t BorderOn, TagLineOn;
    bool shown;
  };
  const Case cases[] = {
      {0, 0, false}, {0xFF, 0, false}, {0, 0xFF, false}, {0xFF, 0xFF, true}, {1, 2, true}};
  TempDir dir;
  for (const Case& c : cases) {
    ConfigRecord file;
    file.BorderOn = c.BorderOn;
    file.TagLineOn = c.TagLineOn;
    dir.Write("t.pko", AsString(EncodeRecord(file)));
    ConfigRecord record;
    WorkingValues values;
    LoadRecord(dir.Path("t.pko"), record, values);
    EXPECT_EQ(values.TagLineShown, c.shown)
        << "BorderOn " << int{c.BorderOn} << " TagLineOn " << int{c.TagLineOn};
  }
}

TEST(LoadRecordTest, ABorderHeightAbove9ReadsAs0) {
  TempDir dir;
  for (int height : {0, 5, 9, 10, 200, 254, 255}) {
    ConfigRecord file;
    file.BorderHeight = static_cast<uint8_t>(height);
    dir.Write("h.pko", AsString(EncodeRecord(file)));
    ConfigRecord record;
    WorkingValues values;
    LoadRecord(dir.Path("h.pko"), record, values);
    EXPECT_EQ(record.BorderHeight, height <= 9 ? height : 0) << "BorderHeight " << height;
  }
}

TEST(LoadRecordTest, AnUpperCaseNameOpensTheFileItNames) {
  TempDir dir;
  ConfigRecord file;
  file.BorderWidth = 70;
  dir.Write("Mail/news.pko", AsString(EncodeRecord(file)));
  ConfigRecord record;
  WorkingValues values;
  EXPECT_EQ(LoadRecord(dir.path().string() + "/MAIL/NEWS.PKO", record, values).kind,
            Status::Kind::kOk);
  EXPECT_EQ(record.BorderWidth, 70);
}

// Loads the file, stores it back with the given fold-back values, and gives the stored record.
ConfigRecord StoreAndReread(const TempDir& dir, const ConfigRecord& file, FoldBackValues back) {
  dir.Write("s.pko", AsString(EncodeRecord(file)));
  ConfigRecord record;
  WorkingValues values;
  LoadRecord(dir.Path("s.pko"), record, values);
  Status status = StoreRecord(dir.Path("s.pko"), record, back);
  EXPECT_TRUE(status.ok()) << status.message;
  const std::string stored = dir.Read("s.pko");
  EXPECT_EQ(stored.size(), kRecordSize);
  EXPECT_EQ(AsBytes(stored), EncodeRecord(record)) << "the stored bytes are the record's";
  return DecodeRecord(AsBytes(stored));
}

TEST(StoreRecordTest, StatusColor0IsWrittenBackAs0x70) {
  TempDir dir;
  ConfigRecord file;
  file.StatusColor = 0;
  EXPECT_EQ(StoreAndReread(dir, file, {}).StatusColor, 0x70);
  file.StatusColor = 0x1F;
  EXPECT_EQ(StoreAndReread(dir, file, {}).StatusColor, 0x1F);
}

TEST(StoreRecordTest, FoldsTagLineAndLineCountIntoTheHeight) {
  struct Case {
    bool TagLineShown;
    uint8_t LineCount;
    uint8_t TagLineOn;
    uint8_t BorderHeight;
  };
  const Case cases[] = {
      {true, 8, 0xFF, 5},  {false, 8, 0x00, 6}, {false, 10, 0x00, 8}, {true, 10, 0xFF, 7},
      {false, 2, 0x00, 0}, {false, 1, 0x00, 0}, {false, 0, 0x00, 0},  {true, 2, 0xFF, 0},
      {true, 1, 0xFF, 0},  {true, 0, 0xFF, 0},  {false, 11, 0x00, 9}, {false, 200, 0x00, 9},
  };
  TempDir dir;
  for (const Case& c : cases) {
    FoldBackValues back;
    back.TagLineShown = c.TagLineShown;
    back.LineCount = c.LineCount;
    ConfigRecord stored = StoreAndReread(dir, ConfigRecord{}, back);
    EXPECT_EQ(stored.TagLineOn, c.TagLineOn)
        << "TagLineShown " << c.TagLineShown << " LineCount " << int{c.LineCount};
    EXPECT_EQ(stored.BorderHeight, c.BorderHeight)
        << "TagLineShown " << c.TagLineShown << " LineCount " << int{c.LineCount};
  }
}

TEST(StoreRecordTest, ATagLineWithoutBorderIsStoredOff) {
  TempDir dir;
  ConfigRecord file;
  file.BorderOn = 0x00;
  file.TagLineOn = 0xFF;
  dir.Write("s.pko", AsString(EncodeRecord(file)));
  ConfigRecord record;
  WorkingValues values;
  LoadRecord(dir.Path("s.pko"), record, values);
  FoldBackValues back;
  back.TagLineShown = values.TagLineShown;
  ASSERT_TRUE(StoreRecord(dir.Path("s.pko"), record, back).ok());
  EXPECT_EQ(static_cast<uint8_t>(dir.Read("s.pko")[offset::kTagLineOn]), 0x00);
}

TEST(StoreRecordTest, FoldsBackTheOtherWorkingValues) {
  TempDir dir;
  ConfigRecord file;
  file.CharSet = 0xFF0C;
  file.PhraseNumber = 3;
  file.FormatOn = 0x01;
  file.BorderWidth = 77;
  FoldBackValues back;
  back.FormatActive = true;
  back.SigFileName.Assign(std::string(100, 'S'));
  back.CurrentPhrase = 4711;
  back.CharSet = 12;
  ConfigRecord stored = StoreAndReread(dir, file, back);
  EXPECT_EQ(stored.FormatOn, 0xFF);
  EXPECT_EQ(stored.SigFile, std::string(78, 'S'));
  EXPECT_EQ(stored.PhraseNumber, 4711);
  EXPECT_EQ(stored.CharSet, 12);  // the high byte is 0
  EXPECT_EQ(stored.BorderWidth, 77);

  back.FormatActive = false;
  back.CharSet = 0;
  stored = StoreAndReread(dir, file, back);
  EXPECT_EQ(stored.FormatOn, 0x00);
  EXPECT_EQ(stored.CharSet, 0);
}

TEST(StoreRecordTest, AFailedStoreSaysWhyAndLeavesTheOldFile) {
  TempDir dir;
  ConfigRecord record;
  Status status = StoreRecord(dir.Path("missing/x.pko"), record, {});
  EXPECT_EQ(status.error, ENOENT);
  EXPECT_NE(status.message.find(dir.Path("missing/x.pko")), std::string::npos) << status.message;

  std::filesystem::create_directory(dir.Path("d.pko"));
  EXPECT_FALSE(StoreRecord(dir.Path("d.pko"), record, {}).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("d.pko")));
}

TEST(OpenForEditingTest, StampsVersionReservedByteAndHeight) {
  TempDir dir;
  RecordBytes bytes = RandomRecord(9);
  bytes[offset::kVersion] = 10;
  bytes[offset::kSigFile] = 78;
  bytes[offset::kPhraseFile] = 0;
  bytes[offset::kTagLine] = 1;
  dir.Write("e.pko", AsString(bytes) + "tail");
  ConfigRecord record;
  Status status = OpenForEditing(dir.Path("e.pko"), record);
  ASSERT_TRUE(status.ok()) << status.message;
  RecordBytes expected = bytes;
  const uint8_t version[11] = {4, '3', '.', '3', '0', 0, 0, 0, 0, 0, 0};
  std::copy(std::begin(version), std::end(version), expected.begin());
  expected[248] = 128;
  expected[offset::kBorderHeight] = 0;
  EXPECT_EQ(EncodeRecord(record), expected);

  // Saved as it stands.
  ASSERT_TRUE(SaveRecord(dir.Path("e.pko"), record).ok());
  EXPECT_EQ(dir.Read("e.pko"), AsString(expected));
}

TEST(OpenForEditingTest, AFileThatCannotBeReadGivesTheSystemError) {
  TempDir dir;
  dir.Write("short.pko", std::string(100, 'x'));
  std::filesystem::create_directory(dir.Path("d.pko"));
  ConfigRecord record;
  EXPECT_EQ(OpenForEditing(dir.Path("missing.pko"), record).error, ENOENT);
  EXPECT_EQ(OpenForEditing(dir.Path("d.pko"), record).error, EISDIR);
  Status status = OpenForEditing(dir.Path("short.pko"), record);
  EXPECT_EQ(status.error, EIO);
  EXPECT_EQ(status.message.rfind(dir.Path("short.pko") + ": ", 0), 0u) << status.message;
}

}  // namespace
}  // namespace pelko::config
