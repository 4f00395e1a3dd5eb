/*
 * Checks loading, editing and storing of the 448-byte configuration record against real files in a
 * temporary directory. A test builds a record or raw bytes, writes them out, reads them through
 * the helpers Load or Open, and compares the fields, or the file's bytes after a store. The
 * LoadedRecord that a load fills must go to the store that follows it, since the store tells from
 * it what changed and whether the read had worked. The later tests let two writers take turns on
 * one file and look for a change that one of them lost.
 */
#include "config/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::config {
namespace {

using pelko::test_support::TempDir;

// The load with its parts put where a test keeps them; its read's status.
Status Load(std::string_view name, ConfigRecord& record, WorkingValues& values,
            LoadedRecord& loaded) {
  RecordLoad load = LoadRecord(name);
  // Copied even after a failed read: the tests look at the filled record that comes back then, and
  // a store needs loaded to refuse a record that was never read.
  record = load.record;
  values = load.values;
  loaded = load.loaded;
  return loaded.read;
}

// The set-up's open, likewise.
Status Open(std::string_view name, ConfigRecord& record, LoadedRecord& loaded) {
  RecordEdit edit = OpenForEditing(name);
  // Unlike Load, a failed open leaves the caller's record as it was; loaded is handed over in
  // either case.
  if (edit.loaded.read.ok()) record = edit.record;
  loaded = edit.loaded;
  return loaded.read;
}

// The size is passed along because a record holds zero bytes, at which a plain C string would end.
std::string AsString(const RecordBytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A text of the wrong size fails the test but does not stop it, so the loop is bounded by both
// sizes; a short text leaves zeros at the end of the array.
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

// The same seed gives the same bytes on every run, so a failure that names its seed can be
// repeated. The cast keeps the low 8 bits of each 32-bit number.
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
  // One byte short of a record. The 0x11 filler would show in the comparison with FilledRecord if
  // any of a short read were kept.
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
    // Text from an earlier use must be gone after the load, also when the file gives nothing.
    record.SigFile.Assign("left over");
    WorkingValues values;
    LoadedRecord loaded;
    const Status status = Load(c.name, record, values, loaded);
    EXPECT_EQ(status.kind(), c.kind) << c.what;
    EXPECT_EQ(status.error(), c.error) << c.what;
    // rfind with position 0 tries only the start of the message, so this checks that it begins
    // with the file's name.
    EXPECT_EQ(status.message().rfind(c.name + ": ", 0), 0u) << c.what << ": " << status.message();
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
  // Lengths that fit their fields, a height up to 9 and a nonzero StatusColor are values that a
  // load takes as they are. The encoded record can therefore be compared with the file byte for
  // byte.
  bytes[offset::kVersion] = 4;
  bytes[offset::kSigFile] = 9;
  bytes[offset::kPhraseFile] = 9;
  bytes[offset::kTagLine] = 9;
  bytes[offset::kBorderHeight] = 3;
  bytes[offset::kStatusColor] = 0x1F;
  dir.Write("long.pko", AsString(bytes) + std::string(1000, '\xAA'));
  ConfigRecord record;
  WorkingValues values;
  LoadedRecord loaded;
  // Read as a record, and told as no record, so that no store cuts the file.
  const Status status = Load(dir.Path("long.pko"), record, values, loaded);
  EXPECT_EQ(status.message(), dir.Path("long.pko") + ": longer than a configuration record");
  EXPECT_EQ(loaded.read.message(), status.message());
  // Too long is not the same as unreadable: the message is set, yet the first 448 bytes were taken
  // as the record.
  EXPECT_FALSE(Unreadable(loaded));
  EXPECT_EQ(EncodeRecord(record), bytes);
  // Seven lines with the tag-line shown fold to BorderHeight 4 where the file has 3. There is a
  // change to write, so the untouched file below shows that the store was refused, not that it had
  // nothing to do.
  FoldBackValues back{true, 7, true, values.SigFileName, 5, 12};
  EXPECT_EQ(StoreRecord(dir.Path("long.pko"), record, back, loaded).message(), status.message());
  EXPECT_EQ(dir.Read("long.pko"), AsString(bytes) + std::string(1000, '\xAA'));
}

TEST(LoadRecordTest, RandomBytesLoadAndStoreWithinTheRecord) {
  TempDir dir;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    const RecordBytes bytes = RandomRecord(seed);
    dir.Write("random.pko", AsString(bytes));
    ConfigRecord record;
    WorkingValues values;
    LoadedRecord loaded;
    ASSERT_EQ(Load(dir.Path("random.pko"), record, values, loaded).kind(), Status::Kind::kOk);
    // Random bytes often hold a height above 9 or, now and then, a StatusColor of 0; the load must
    // have replaced both before the run sees them.
    EXPECT_LE(record.BorderHeight, 9) << "seed " << seed;
    EXPECT_NE(record.StatusColor, 0) << "seed " << seed;
    // A LineCount of 11 folds to height 8 with the tag-line shown and to 9 without it, so both
    // outcomes stay within the limit checked below.
    FoldBackValues back{values.TagLineShown, 11,
                        values.FormatActive, values.SigFileName,
                        values.ListTop,      values.CharSet};
    ASSERT_TRUE(StoreRecord(dir.Path("random.pko"), record, back, loaded).ok());
    const std::string stored = dir.Read("random.pko");
    ASSERT_EQ(stored.size(), kRecordSize) << "seed " << seed;
    EXPECT_LE(static_cast<uint8_t>(stored[offset::kBorderHeight]), 9) << "seed " << seed;
    // Fields that the run does not fold back keep their bytes; the text
    // mode is one of them.
    EXPECT_EQ(static_cast<uint8_t>(stored[offset::kUnicodeOn]), bytes[offset::kUnicodeOn])
        << "seed " << seed;
    // Two stretches of such fields: this one ends before FormatOn, the next before BorderHeight,
    // and a store rewrites both of those from the fold-back values. Moving either end further
    // would compare bytes that may rightly change.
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
  // 513 is 0x0201, two different bytes, so reading them in the wrong order would give 258 and
  // fail.
  file.PhraseNumber = 513;
  // Only the low byte is the working value: 0x0C is 12, and the high byte 0x55 must not show in
  // it.
  file.CharSet = 0x550C;
  file.PhraseColor = 0x1E;
  // A flag is on for any nonzero byte, not just for 0xFF; 0x01 here and 0x80 below must both
  // count.
  file.FormatOn = 0x01;
  file.BorderOn = 0x80;
  file.TagLineOn = 0xFF;
  file.StatusColor = 0x4E;
  dir.Write("a.pko", AsString(EncodeRecord(file)));
  ConfigRecord record;
  WorkingValues values;
  LoadedRecord loaded;
  ASSERT_EQ(Load(dir.Path("a.pko"), record, values, loaded).kind(), Status::Kind::kOk);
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
  // After the exchange the top bit is cleared: 0x1E becomes 0xE1 and then 0x61, 0x8E becomes 0xE8
  // and then 0x68. 0x70 gives 0x07, where there is no top bit to clear.
  const std::pair<uint8_t, uint8_t> cases[] = {{0x1E, 0x61}, {0x70, 0x07}, {0x0F, 0x70},
                                               {0xF1, 0x1F}, {0x00, 0x00}, {0x8E, 0x68}};
  TempDir dir;
  for (auto [phrase, arrow] : cases) {
    ConfigRecord file;
    file.PhraseColor = phrase;
    dir.Write("c.pko", AsString(EncodeRecord(file)));
    ConfigRecord record;
    WorkingValues values;
    LoadedRecord loaded;
    ASSERT_TRUE(Load(dir.Path("c.pko"), record, values, loaded).ok());
    // PhraseColor is widened to int because a uint8_t would be printed as a character.
    EXPECT_EQ(values.ArrowColor, arrow) << "PhraseColor " << int{phrase};
  }
}

TEST(LoadRecordTest, TagLineShownNeedsBorderAndTagLine) {
  struct Case {
    uint8_t BorderOn, TagLineOn;
    bool shown;
  };
  // The last case, 1 and 2, tells a logical test from a bitwise one: both are nonzero, so the
  // tag-line is shown, although 1 & 2 is 0.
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
    LoadedRecord loaded;
    ASSERT_TRUE(Load(dir.Path("t.pko"), record, values, loaded).ok());
    EXPECT_EQ(values.TagLineShown, c.shown)
        << "BorderOn " << int{c.BorderOn} << " TagLineOn " << int{c.TagLineOn};
  }
}

TEST(LoadRecordTest, ABorderHeightAbove9ReadsAs0) {
  TempDir dir;
  // 9 and 10 lie on either side of the limit. 254 and 255 would be -2 and -1 as signed bytes and
  // slip under a signed comparison with 9.
  for (int height : {0, 5, 9, 10, 200, 254, 255}) {
    ConfigRecord file;
    file.BorderHeight = static_cast<uint8_t>(height);
    dir.Write("h.pko", AsString(EncodeRecord(file)));
    ConfigRecord record;
    WorkingValues values;
    LoadedRecord loaded;
    ASSERT_TRUE(Load(dir.Path("h.pko"), record, values, loaded).ok());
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
  LoadedRecord loaded;
  // Only the part below the temporary directory is in upper case, and both the directory Mail and
  // the file news.pko have to be matched without regard to case.
  EXPECT_EQ(Load(dir.path().string() + "/MAIL/NEWS.PKO", record, values, loaded).kind(),
            Status::Kind::kOk);
  EXPECT_EQ(record.BorderWidth, 70);
}

// Loads the file, stores it back with the given fold-back values, and gives the stored record.
ConfigRecord StoreAndReread(const TempDir& dir, const ConfigRecord& file, FoldBackValues back) {
  // Each call writes the file anew, so a test may call this repeatedly without carrying over what
  // an earlier store left.
  dir.Write("s.pko", AsString(EncodeRecord(file)));
  ConfigRecord record;
  WorkingValues values;
  LoadedRecord loaded;
  EXPECT_TRUE(Load(dir.Path("s.pko"), record, values, loaded).ok());
  Status status = StoreRecord(dir.Path("s.pko"), record, back, loaded);
  EXPECT_TRUE(status.ok()) << status.message();
  const std::string stored = dir.Read("s.pko");
  EXPECT_EQ(stored.size(), kRecordSize);
  // The store puts the folded values into record as well, so after it the record in memory and the
  // file must agree.
  EXPECT_EQ(AsBytes(stored), EncodeRecord(record)) << "the stored bytes are the record's";
  return DecodeRecord(AsBytes(stored));
}

TEST(StoreRecordTest, StatusColor0IsWrittenBackAs0x70) {
  TempDir dir;
  ConfigRecord file;
  // The run changes nothing here; the 0x70 that the load put in place of 0 must still count as a
  // change and reach the file.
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
  // The height is LineCount less 3 with the tag-line shown and less 2 without it, held to 0
  // through 9. Eight lines give 5 or 6; with one line the result would be negative and becomes 0;
  // 200 without a tag-line would be 198 and becomes 9. The subtraction must not wrap around in a
  // uint8_t, or small counts would come out as 9.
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
  LoadedRecord loaded;
  ASSERT_TRUE(Load(dir.Path("s.pko"), record, values, loaded).ok());
  FoldBackValues back;
  // With BorderOn 0 the load gives TagLineShown false although TagLineOn is 0xFF, so merely
  // loading and storing turns the stored flag off.
  back.TagLineShown = values.TagLineShown;
  ASSERT_TRUE(StoreRecord(dir.Path("s.pko"), record, back, loaded).ok());
  EXPECT_EQ(static_cast<uint8_t>(dir.Read("s.pko")[offset::kTagLineOn]), 0x00);
}

TEST(StoreRecordTest, FoldsBackTheOtherWorkingValues) {
  TempDir dir;
  ConfigRecord file;
  // The high byte is set in the file so that the check below can tell a store of the whole
  // two-byte value from one of its low byte only.
  file.CharSet = 0xFF0C;
  file.PhraseNumber = 3;
  file.FormatOn = 0x01;
  file.BorderWidth = 77;
  FoldBackValues back;
  back.FormatActive = true;
  // SigFile holds 78 characters, so 22 of these 100 must be dropped rather than run into the next
  // field.
  back.SigFileName.Assign(std::string(100, 'S'));
  back.CurrentPhrase = 4711;
  back.CharSet = 12;
  ConfigRecord stored = StoreAndReread(dir, file, back);
  // The file had 0x01; a store writes an active flag as 0xFF, not as it was found.
  EXPECT_EQ(stored.FormatOn, 0xFF);
  EXPECT_EQ(stored.SigFile, std::string(78, 'S'));
  EXPECT_EQ(stored.PhraseNumber, 4711);
  EXPECT_EQ(stored.CharSet, 12);  // the high byte is 0
  EXPECT_EQ(stored.BorderWidth, 77);

  // The second round starts again from the original file with FormatOn 0x01 and CharSet 0xFF0C,
  // not from what the first store wrote.
  back.FormatActive = false;
  back.CharSet = 0;
  stored = StoreAndReread(dir, file, back);
  EXPECT_EQ(stored.FormatOn, 0x00);
  EXPECT_EQ(stored.CharSet, 0);
}

TEST(StoreRecordTest, AUnicodeSigNameIsCutBeforeACharacter) {
  TempDir dir;
  ConfigRecord file;
  // With UnicodeOn set the name is cut between UTF-8 characters. The ś takes bytes 78 and 79, so
  // filling all 78 bytes would keep half of it; the cut moves back to 77.
  file.UnicodeOn = kFlagOn;
  FoldBackValues back;
  const std::string start(77, 's');
  const std::string name = start + "\u015b.sig";  // the ś would end past byte 78
  back.SigFileName.Assign(name);
  EXPECT_EQ(StoreAndReread(dir, file, back).SigFile, start);
}

TEST(StoreRecordTest, AFailedStoreSaysWhyAndLeavesTheOldFile) {
  TempDir dir;
  ConfigRecord record;
  Status status = StoreRecord(dir.Path("missing/x.pko"), record, {}, LoadedRecord{});
  EXPECT_EQ(status.error(), ENOENT);
  EXPECT_NE(status.message().find(dir.Path("missing/x.pko")), std::string::npos)
      << status.message();

  // A directory stands where the record should go: the store has to fail and must neither remove
  // nor replace it.
  std::filesystem::create_directory(dir.Path("d.pko"));
  EXPECT_FALSE(StoreRecord(dir.Path("d.pko"), record, {}, LoadedRecord{}).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("d.pko")));
}

TEST(OpenForEditingTest, StampsVersionReservedByteAndHeight) {
  TempDir dir;
  RecordBytes bytes = RandomRecord(9);
  // 10 and 78 are the longest texts that Version and SigFile hold, and 0 is the shortest, so the
  // lengths are tried at their ends while the text behind them stays random.
  bytes[offset::kVersion] = 10;
  bytes[offset::kSigFile] = 78;
  bytes[offset::kPhraseFile] = 0;
  bytes[offset::kTagLine] = 1;
  dir.Write("e.pko", AsString(bytes));
  ConfigRecord record;
  LoadedRecord loaded;
  Status status = Open(dir.Path("e.pko"), record, loaded);
  ASSERT_TRUE(status.ok()) << status.message();
  // All bytes except the version field, byte 248 and BorderHeight must come back as read,
  // including the random ones beyond the length of a text.
  RecordBytes expected = bytes;
  // A length byte of 4, the text 3.30, and zeros to the end of the field, so nothing of a longer
  // earlier version remains behind it.
  const uint8_t version[11] = {4, '3', '.', '3', '0', 0, 0, 0, 0, 0, 0};
  std::copy(std::begin(version), std::end(version), expected.begin());
  expected[248] = 128;
  expected[offset::kBorderHeight] = 0;
  EXPECT_EQ(EncodeRecord(record), expected);

  // A file that has grown longer than a record since is never written; a
  // record is saved as it stands.
  dir.Write("e.pko", AsString(bytes) + "tail");
  // loaded dates from when the file had the right size, so the refusal shows that a save looks at
  // the file's length afresh.
  const Status refused = SaveRecord(dir.Path("e.pko"), record, loaded);
  EXPECT_EQ(refused.message(), dir.Path("e.pko") + ": longer than a configuration record");
  EXPECT_EQ(dir.Read("e.pko"), AsString(bytes) + "tail");
  dir.Write("e.pko", AsString(bytes));
  // The refused save has used nothing up: the same record and loaded still work. The stamps made
  // by the open are written although no setting was changed.
  ASSERT_TRUE(SaveRecord(dir.Path("e.pko"), record, loaded).ok());
  EXPECT_EQ(dir.Read("e.pko"), AsString(expected));
}

TEST(OpenForEditingTest, AFileThatCannotBeReadGivesTheSystemError) {
  TempDir dir;
  dir.Write("short.pko", std::string(100, 'x'));
  std::filesystem::create_directory(dir.Path("d.pko"));
  ConfigRecord record;
  LoadedRecord loaded;
  EXPECT_EQ(Open(dir.Path("missing.pko"), record, loaded).error(), ENOENT);
  EXPECT_EQ(Open(dir.Path("d.pko"), record, loaded).error(), EISDIR);
  Status status = Open(dir.Path("short.pko"), record, loaded);
  // Reaching the end of a file early is no error to the system and sets no errno, so a short
  // record is reported as EIO.
  EXPECT_EQ(status.error(), EIO);
  EXPECT_EQ(status.message().rfind(dir.Path("short.pko") + ": ", 0), 0u) << status.message();
  // A longer file would be refused at Save, after the user's changes.
  dir.Write("long.pko", std::string(kRecordSize + 5000, '\x11'));
  status = Open(dir.Path("long.pko"), record, loaded);
  EXPECT_EQ(status.error(), EIO);
  EXPECT_EQ(status.message(), dir.Path("long.pko") + ": longer than a configuration record");
}

// Both programs at once on one file: the record as a shipped file holds it,
// changed by whichever writes second only in what that one changed.
class TwoWritersTest : public ::testing::Test {
 protected:
  // The tests below count on these starting values: PhraseNumber 3, BorderWidth 76 and
  // BorderHeight 4 are what a writer with an outdated record would put back.
  void SetUp() override {
    ConfigRecord file;
    file.SigFile.Assign("/HOME/MIRA/PELKO.SIG");
    file.CutLineOn = kFlagOn;
    file.BorderOn = kFlagOn;
    file.TagLineOn = kFlagOn;
    file.FormatOn = kFlagOn;
    file.BorderWidth = 76;
    file.BorderHeight = 4;
    file.PhraseNumber = 3;
    file.StatusColor = 0x70;
    name_ = dir_.Write("PELKO.PKO", AsString(EncodeRecord(file)));
  }

  // pelko's end: the record as loaded, with the phrase it ended on and a
  // block of six lines under the tag-line (BorderHeight 4).
  Status PelkoStores(ConfigRecord& record, const WorkingValues& values, const LoadedRecord& loaded,
                     uint16_t phrase) {
    // With the tag-line shown, 7 lines fold to 7 - 3 = 4, the height in the file, so a store
    // through this helper changes no height. With another count it would write its own height over
    // the 0 that the set-up stores.
    FoldBackValues back{values.TagLineShown, 7,      values.FormatActive,
                        values.SigFileName,  phrase, values.CharSet};
    return StoreRecord(name_, record, back, loaded);
  }

  // Reads the file again on each call, so what it gives is never older than the last write.
  ConfigRecord OnDisk() const { return DecodeRecord(AsBytes(dir_.Read("PELKO.PKO"))); }

  TempDir dir_;
  // The full path, which the functions under test take; dir_.Read and dir_.Write take the bare
  // name instead.
  std::string name_;
};

TEST_F(TwoWritersTest, ASetupSaveWhilePelkoIsOpenIsKept) {
  ConfigRecord pelko;
  WorkingValues values;
  LoadedRecord pelko_loaded;
  ASSERT_TRUE(Load(name_, pelko, values, pelko_loaded).ok());

  ConfigRecord setup;
  LoadedRecord setup_loaded;
  ASSERT_TRUE(Open(name_, setup, setup_loaded).ok());
  setup.CutLineOn = kFlagOff;
  setup.BorderWidth = 70;
  ASSERT_TRUE(SaveRecord(name_, setup, setup_loaded).ok());

  // pelko_loaded is older than the set-up's save. The store compares its record with that load and
  // puts only the differences, here the phrase, onto what the file holds now.
  ASSERT_TRUE(PelkoStores(pelko, values, pelko_loaded, 9).ok());
  const ConfigRecord after = OnDisk();
  EXPECT_EQ(after.CutLineOn, kFlagOff) << "pelko put its old value back";
  EXPECT_EQ(after.BorderWidth, 70);
  EXPECT_EQ(after.Version, "3.30");
  EXPECT_EQ(after.PhraseNumber, 9);
  // The run kept the height it loaded; the set-up's rule set it to 0.
  EXPECT_EQ(after.BorderHeight, 0);
}

TEST_F(TwoWritersTest, PelkoEndingWhileSetupIsOpenIsKept) {
  ConfigRecord setup;
  LoadedRecord setup_loaded;
  ASSERT_TRUE(Open(name_, setup, setup_loaded).ok());

  ConfigRecord pelko;
  WorkingValues values;
  LoadedRecord pelko_loaded;
  ASSERT_TRUE(Load(name_, pelko, values, pelko_loaded).ok());
  // The record itself is changed here, not a fold-back value, so both ways in which a run changes
  // settings are covered.
  pelko.TagLine.Assign("changed in the run");
  values.FormatActive = false;
  ASSERT_TRUE(PelkoStores(pelko, values, pelko_loaded, 9).ok());

  setup.CutLineOn = kFlagOff;
  // The set-up still holds phrase 3 and the old tag-line from its own open. They equal what it
  // loaded, so they are no changes of its own and must not be written.
  ASSERT_TRUE(SaveRecord(name_, setup, setup_loaded).ok());
  const ConfigRecord after = OnDisk();
  EXPECT_EQ(after.PhraseNumber, 9) << "the set-up put the old phrase back";
  EXPECT_EQ(after.TagLine, "changed in the run");
  EXPECT_EQ(after.FormatOn, kFlagOff);
  EXPECT_EQ(after.CutLineOn, kFlagOff);
  EXPECT_EQ(after.Version, "3.30");
  EXPECT_EQ(after.BorderHeight, 0) << "the set-up's height rule";
}

TEST_F(TwoWritersTest, ANewPhraseNumberIsWrittenInPlaceAndASettingReplacesTheFile) {
  // The inode tells the two ways of writing apart: a write in place keeps it, while a new file put
  // under the old name has another.
  auto inode = [this] {
    struct stat st {};
    stat(name_.c_str(), &st);
    return st.st_ino;
  };
  const auto first = inode();
  ConfigRecord record;
  WorkingValues values;
  LoadedRecord loaded;
  ASSERT_TRUE(Load(name_, record, values, loaded).ok());
  // The pick alone: the same file, its two bytes changed.
  ASSERT_TRUE(PelkoStores(record, values, loaded, 300).ok());
  EXPECT_EQ(inode(), first);
  // 300 does not fit in one byte, so both bytes of the number differ from those of the old 3.
  EXPECT_EQ(OnDisk().PhraseNumber, 300);
  EXPECT_EQ(OnDisk().BorderWidth, 76);
  // The same record once more: still in place, and still dated anew.
  const std::string bytes = dir_.Read("PELKO.PKO");
  ASSERT_TRUE(Load(name_, record, values, loaded).ok());
  ASSERT_TRUE(PelkoStores(record, values, loaded, 300).ok());
  EXPECT_EQ(inode(), first);
  EXPECT_EQ(dir_.Read("PELKO.PKO"), bytes);
  // A setting changed: the record is replaced whole, as every rewrite is.
  ASSERT_TRUE(Load(name_, record, values, loaded).ok());
  // One changed setting beside the new phrase number is enough to have the whole record replaced.
  values.FormatActive = !values.FormatActive;
  ASSERT_TRUE(PelkoStores(record, values, loaded, 301).ok());
  EXPECT_NE(inode(), first);
  EXPECT_EQ(OnDisk().PhraseNumber, 301);
  EXPECT_EQ(OnDisk().FormatOn, values.FormatActive ? kFlagOn : kFlagOff);
}

TEST_F(TwoWritersTest, BytesNeitherChangedStayAsTheFileHasThem) {
  ConfigRecord pelko;
  WorkingValues values;
  LoadedRecord loaded;
  ASSERT_TRUE(Load(name_, pelko, values, loaded).ok());
  // Meanwhile the file changes where this run changes nothing, down to the
  // bytes of a text beyond its length.
  RecordBytes now = AsBytes(dir_.Read("PELKO.PKO"));
  now[offset::kFrameColor] = 0x1E;
  now[offset::kReserved442 + 2] = 0x55;
  now[offset::kPhraseFile + 70] = 'x';
  dir_.Write("PELKO.PKO", AsString(now));
  // Phrase 3 is already in the file and the other values are as loaded, so this run has no change
  // of its own. Writing back its whole record would undo the three bytes set above.
  ASSERT_TRUE(PelkoStores(pelko, values, loaded, 3).ok());
  EXPECT_EQ(AsBytes(dir_.Read("PELKO.PKO")), now);
}

TEST_F(TwoWritersTest, ALaterSaveWritesOnlyWhatChangedSinceTheLastOne) {
  ConfigRecord setup;
  LoadedRecord loaded;
  ASSERT_TRUE(Open(name_, setup, loaded).ok());
  setup.BorderWidth = 70;
  ASSERT_TRUE(SaveRecord(name_, setup, loaded).ok());
  RecordBytes now = AsBytes(dir_.Read("PELKO.PKO"));
  now[offset::kBorderWidth] = 66;  // another writer
  dir_.Write("PELKO.PKO", AsString(now));
  setup.CutLineOn = kFlagOff;
  // The first save must have brought loaded up to date: BorderWidth 70 then equals it and is left
  // alone. Compared with the original 76 it would look changed and overwrite the other writer's
  // 66.
  ASSERT_TRUE(SaveRecord(name_, setup, loaded).ok());
  EXPECT_EQ(OnDisk().BorderWidth, 66);
  EXPECT_EQ(OnDisk().CutLineOn, kFlagOff);
}

// A record that exists but cannot be read is never written, as an
// unprivileged user (whom permissions stop) would meet it.
TEST(StoreRecordTest, ARecordThatCouldNotBeReadIsNeverStored) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to set the scene";
  TempDir dir;
  // Anyone may create and rename files here, so the directory's permissions would not stop a store
  // that replaces the record; the refusal has to come from the store itself.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const std::string unreadable = dir.Write("unreadable.pko", std::string(448, 'u'));
  // Everyone may write the file and its owner, group and others may not read it, so a store that
  // skipped the check on reading could get through.
  ASSERT_EQ(chmod(unreadable.c_str(), 0222), 0);
  const std::string fifo = dir.Path("fifo.pko");
  // A plain open of a FIFO for reading waits for a writer, so the load must also turn it away
  // without hanging.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const std::string device = dir.Path("null.pko");
  // Making a device node can be denied even to root, as in many containers; that case is then left
  // out.
  const bool have_device = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  const std::string shorter = dir.Write("short.pko", std::string(100, 's'));
  // Readable and writable by all whatever the umask was, so that only the size can be the reason
  // for the refusal.
  ASSERT_EQ(chmod(shorter.c_str(), 0666), 0);
  struct Case {
    std::string name;
    int error;
    std::string reason;
    bool (*kept)(const std::string&);
  };
  const Case cases[] = {
      {unreadable, EACCES, std::strerror(EACCES),
       [](const std::string& p) { return TempDir::ReadFileBytes(p) == std::string(448, 'u'); }},
      {fifo, EINVAL, "not a regular file",
       [](const std::string& p) { return std::filesystem::is_fifo(p); }},
      {device, EINVAL, "not a regular file",
       [](const std::string& p) { return std::filesystem::is_character_file(p); }},
      {shorter, EIO, "not a configuration record (100 bytes)",
       [](const std::string& p) { return TempDir::ReadFileBytes(p) == std::string(100, 's'); }},
  };
  for (const Case& c : cases) {
    if (c.name == device && !have_device) continue;
    // The outcome travels back as the returned code and the report, because a failed expectation
    // inside a child process would not reach this test.
    const pelko::test_support::ChildRun run =
        pelko::test_support::RunInChildWithReport(true, [&](std::string& report) {
          ConfigRecord record;
          WorkingValues values;
          LoadedRecord loaded;
          // The load's failure is kept in loaded, for the store to refuse.
          Load(c.name, record, values, loaded).IgnoreError();
          FoldBackValues back{true, 7, true, values.SigFileName, 5, 12};
          const Status stored = StoreRecord(c.name, record, back, loaded);
          report = stored.message();
          return stored.error();
        });
    EXPECT_EQ(run.code, c.error) << c.name;
    EXPECT_EQ(run.report, c.name + ": " + c.reason);
    // This runs in the parent, which is still root and can read the 0222 file to compare it.
    EXPECT_TRUE(c.kept(c.name)) << c.name << " was written";
  }
}

TEST(StoreRecordTest, RootStoringAnotherUsersRecordKeepsItTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempDir dir;
  const std::string name = dir.Write("theirs.pko", AsString(EncodeRecord(ConfigRecord{})));
  const uid_t user = pelko::test_support::kUnprivilegedId;
  ASSERT_EQ(chown(name.c_str(), user, user), 0);
  ConfigRecord record;
  WorkingValues values;
  LoadedRecord loaded;
  ASSERT_TRUE(Load(name, record, values, loaded).ok());
  ASSERT_TRUE(StoreRecord(name, record, FoldBackValues{}, loaded).ok());
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // A file newly made by root would belong to root, so a store that replaces the record has to
  // carry over both the owner and the group.
  EXPECT_EQ(st.st_uid, user);
  EXPECT_EQ(st.st_gid, user);
}

}  // namespace
}  // namespace pelko::config
