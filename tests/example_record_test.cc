// The shipped example files: the configuration records (Unicode mode in
// examples/, PC mode in examples/pc/) are exactly what the tool makes, and
// their fields and the sig and tag-phrase files are what a first run needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/glyph_text.h"
#include "support/temp_dir.h"

namespace {

using pelko::test_support::TempDir;

std::string Example(const std::string& name) {
  return TempDir::ReadFileBytes(std::string(PELKO_SOURCE_DIR) + "/examples/" + name);
}

// Reads a string stored as a length byte followed by its text. "PELKO.SIG" at 11 has 9 in byte 11
// and its text in bytes 12 to 20. The cast matters where char is signed, as a length above 127
// would turn negative.
std::string StringAt(const std::string& record, std::size_t at) {
  return record.substr(at + 1, static_cast<uint8_t>(record[at]));
}

// Makes each record anew in a temporary directory and compares it byte for byte with the shipped
// one. With no mode word the tool makes the Unicode record. A change to the tool's output
// therefore needs the example files made again.
TEST(ExampleRecordTest, TheShippedRecordsAreWhatTheToolMakes) {
  TempDir dir;
  const std::string tool = "'" + std::string(PELKO_BINARY_DIR) + "/make_example_record'";
  const std::string unicode = tool + " '" + dir.Path("made.pko") + "'";
  ASSERT_EQ(std::system(unicode.c_str()), 0) << unicode;
  EXPECT_EQ(dir.Read("made.pko"), Example("PELKO.PKO"));
  const std::string pc = tool + " pc '" + dir.Path("pc.pko") + "'";
  ASSERT_EQ(std::system(pc.c_str()), 0) << pc;
  EXPECT_EQ(dir.Read("pc.pko"), Example("pc/PELKO.PKO"));
  const std::string news = tool + " news '" + dir.Path("news.pko") + "'";
  ASSERT_EQ(std::system(news.c_str()), 0) << news;
  EXPECT_EQ(dir.Read("news.pko"), Example("news/PELKO.PKO"));
}

// The news set: the Unicode-mode record without border and tag-line, 72
// wide, beside the Unicode-mode sig and tag-phrases.
TEST(ExampleRecordTest, TheNewsRecordDiffersInItsLayoutAlone) {
  std::string news = Example("news/PELKO.PKO");
  ASSERT_EQ(news.size(), 448u);
  EXPECT_EQ(news[295], 0) << "no tag-line";
  EXPECT_EQ(news[296], 0) << "no border";
  EXPECT_EQ(static_cast<uint8_t>(news[426]), 72);
  // Sets the three bytes that may differ back to the Unicode record's values, so that comparing
  // the whole records proves every other byte equal.
  news[295] = news[296] = '\xFF';
  news[426] = 76;
  EXPECT_EQ(news, Example("PELKO.PKO"));
  EXPECT_EQ(Example("news/PELKO.SIG"), Example("PELKO.SIG"));
  EXPECT_EQ(Example("news/PELKO.TAG"), Example("PELKO.TAG"));
}

TEST(ExampleRecordTest, TheRecordsDifferInTheModeAlone) {
  const std::string unicode = Example("PELKO.PKO");
  const std::string pc = Example("pc/PELKO.PKO");
  ASSERT_EQ(unicode.size(), 448u);
  ASSERT_EQ(pc.size(), 448u);
  EXPECT_EQ(static_cast<uint8_t>(unicode[297]), 0xFF);
  EXPECT_EQ(pc[297], 0);
  // The two halves leave out byte 297 alone, the mode: 0xFF for Unicode, 0 for PC.
  EXPECT_EQ(unicode.substr(0, 297), pc.substr(0, 297));
  EXPECT_EQ(unicode.substr(298), pc.substr(298));
}

TEST(ExampleRecordTest, FieldByField) {
  const std::string r = Example("pc/PELKO.PKO");
  ASSERT_EQ(r.size(), 448u);
  auto byte = [&](std::size_t at) { return static_cast<uint8_t>(r[at]); };
  EXPECT_EQ(StringAt(r, 0), "3.30");
  EXPECT_EQ(StringAt(r, 11), "PELKO.SIG");
  EXPECT_EQ(StringAt(r, 90), "PELKO.TAG");
  EXPECT_FALSE(StringAt(r, 169).empty());
  EXPECT_EQ(byte(248), 128);
  const uint8_t extended[12] = {0xB3, 0xB3, 0xB3, 0xC4, 0xC4, 0xDA,
                                0xC2, 0xBF, 0xC0, 0xC1, 0xD9, 0xFE};
  for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(byte(249 + k), extended[k]) << "char " << k + 1;
  const std::string seven_bit = r.substr(249 + 12, 12);
  EXPECT_EQ(seven_bit, "|||--++++++*");
  for (std::size_t at : {293u, 294u, 295u, 296u}) EXPECT_EQ(byte(at), 0xFF) << "flag at " << at;
  // The map has one byte for each character from 128 to 255, in bytes 298 to 425. Character 0xC4
  // is 196, so its entry is at 298 + 68 = 366. No entry may be a control character or need the
  // eighth bit.
  for (std::size_t c = 128; c < 256; ++c) {
    EXPECT_LT(byte(298 + c - 128), 128) << "SevenBitMap entry " << c;
    EXPECT_GE(byte(298 + c - 128), 32) << "SevenBitMap entry " << c;
  }
  EXPECT_EQ(byte(298 + 130 - 128), 'e');  // é
  EXPECT_EQ(byte(298 + 0xC4 - 128), '-');
  EXPECT_EQ(byte(298 + 0xB3 - 128), '|');
  EXPECT_EQ(byte(298 + 0xDA - 128), '+');
  EXPECT_EQ(byte(426), 76);
  EXPECT_LE(byte(427), 9);
  // Numbers of two bytes are stored low byte first, so 1 is the bytes 1, 0.
  EXPECT_EQ(byte(428) | (byte(429) << 8), 1);
  EXPECT_EQ(byte(430) | (byte(431) << 8), 0);
  for (std::size_t at = 432; at <= 441; ++at) EXPECT_NE(byte(at), 0) << "colour at " << at;
}

TEST(ExampleFilesTest, ThePcSigAndTagPhrasesHaveCrLfLines) {
  const std::string sig = Example("pc/PELKO.SIG");
  std::size_t lines = 0;
  // Steps over both bytes of each pair found, so each line end counts once.
  for (std::size_t at = sig.find("\r\n"); at != std::string::npos; at = sig.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(sig.substr(sig.size() - 2), "\r\n");

  const std::string tags = Example("pc/PELKO.TAG");
  std::size_t phrases = 0;
  std::size_t comments = 0;
  std::size_t start = 0;
  while (start < tags.size()) {
    std::size_t end = tags.find("\r\n", start);
    // Must stop the test here: with npos, end + 2 would wrap round to 1 and the loop would start
    // over without end.
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    std::string line = tags.substr(start, end - start);
    // A lone LF inside the line would mean that the file mixes its line ends.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    // 255 is the most that a one-byte length can hold.
    EXPECT_LE(line.size(), 255u) << line;
    // The conditional picks which counter to raise: lines that start with a semicolon are
    // comments, other lines are phrases, and empty lines count as neither.
    if (!line.empty()) ++(line[0] == ';' ? comments : phrases);
    start = end + 2;
  }
  EXPECT_GE(phrases, 40u);
  EXPECT_GE(comments, 2u);
  EXPECT_NE(tags.find('~'), std::string::npos);
  EXPECT_NE(tags.find('^'), std::string::npos);
}

// Whether text is valid UTF-8: it reads the same with invalid bytes taken
// either way.
bool IsUtf8(const std::string& text) {
  // A stray byte 0x82 would become é when read as CP437 but the replacement character the other
  // way, so the two results differ as soon as one byte is invalid.
  return pelko::ToUtf8(pelko::SplitGlyphs(text, pelko::InvalidByte::kReplacement)) ==
         pelko::ToUtf8(pelko::SplitGlyphs(text, pelko::InvalidByte::kCp437));
}

TEST(ExampleFilesTest, TheUnicodeSigAndTagPhrasesAreUtf8WithUnixLineEnds) {
  for (const char* name : {"PELKO.SIG", "PELKO.TAG", "REPLY.TXT"}) {
    const std::string text = Example(name);
    EXPECT_TRUE(IsUtf8(text)) << name;
    EXPECT_EQ(text.find('\r'), std::string::npos) << name;
    EXPECT_EQ(text.back(), '\n') << name;
  }
  const std::string sig = Example("PELKO.SIG");
  EXPECT_EQ(std::count(sig.begin(), sig.end(), '\n'), 4);
  EXPECT_NE(sig.find("Nov\u00E1kov\u00E1"), std::string::npos) << "an accented name";
  EXPECT_NE(sig.find("\u2014"), std::string::npos) << "a dash";

  const std::string tags = Example("PELKO.TAG");
  for (const char* shown : {"\u0422\u0438\u0448\u0435", "\u4E03\u8EE2\u3073", "\U0001F642"}) {
    EXPECT_NE(tags.find(shown), std::string::npos) << shown;
  }
  // The same sayings as the PC file, more after them.
  std::string pc = Example("pc/PELKO.TAG");
  // Without its CRs the PC file has the Unicode file's line ends and can be compared as a prefix.
  // The comparison is by bytes, so phrases shared by both files must have the same bytes in each,
  // and new ones for the Unicode file go after them.
  std::erase(pc, '\r');
  EXPECT_EQ(tags.substr(0, pc.size()), pc);
}

}  // namespace
