// The shipped example files: the configuration record is exactly what the
// tool makes, and its fields and the sig and tag-phrase files are what a
// first run needs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

using pelko::test_support::TempDir;

std::string Example(const std::string& name) {
  return TempDir::ReadFileBytes(std::string(PELKO_SOURCE_DIR) + "/examples/" + name);
}

std::string StringAt(const std::string& record, std::size_t at) {
  return record.substr(at + 1, static_cast<uint8_t>(record[at]));
}

TEST(ExampleRecordTest, TheShippedRecordIsWhatTheToolMakes) {
  TempDir dir;
  const std::string tool = std::string(PELKO_BINARY_DIR) + "/make_example_record";
  const std::string command = "'" + tool + "' '" + dir.Path("made.pko") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(dir.Read("made.pko"), Example("PELKO.PKO"));
}

TEST(ExampleRecordTest, FieldByField) {
  const std::string r = Example("PELKO.PKO");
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
  EXPECT_EQ(byte(428) | (byte(429) << 8), 1);
  EXPECT_EQ(byte(430) | (byte(431) << 8), 0);
  for (std::size_t at = 432; at <= 441; ++at) EXPECT_NE(byte(at), 0) << "colour at " << at;
}

TEST(ExampleFilesTest, SigAndTagPhrasesHaveCrLfLines) {
  const std::string sig = Example("PELKO.SIG");
  std::size_t lines = 0;
  for (std::size_t at = sig.find("\r\n"); at != std::string::npos; at = sig.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(sig.substr(sig.size() - 2), "\r\n");

  const std::string tags = Example("PELKO.TAG");
  std::size_t phrases = 0;
  std::size_t comments = 0;
  std::size_t start = 0;
  while (start < tags.size()) {
    std::size_t end = tags.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    std::string line = tags.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_LE(line.size(), 255u) << line;
    if (!line.empty()) ++(line[0] == ';' ? comments : phrases);
    start = end + 2;
  }
  EXPECT_GE(phrases, 40u);
  EXPECT_GE(comments, 2u);
  EXPECT_NE(tags.find('~'), std::string::npos);
  EXPECT_NE(tags.find('^'), std::string::npos);
}

}  // namespace
