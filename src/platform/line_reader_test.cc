#include "platform/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

// Every line of the file as the reader gives them, until AtEnd.
std::vector<std::string> ReadAll(const std::string& bytes) {
  test_support::TempDir dir;
  std::string path = dir.Write("reply.txt", bytes);
  int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  LineReader reader;
  StartLineReader(reader, fd);
  std::vector<std::string> lines;
  while (!AtEnd(reader)) lines.push_back(ReadLine(reader).str());
  ::close(fd);
  return lines;
}

TEST(LineReaderTest, SplitsAndCleansLines) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"a\tb\rc\x01\n\n", {"abc", ""}},
      {"no end", {"no end"}},
      {"\xE9t\xE9\n", {"\xE9t\xE9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes), c.lines) << "input: \"" << c.bytes << "\"";
  }
}

TEST(LineReaderTest, KeepsTheFirst255CharactersOfALongLine) {
  std::string long_line(300, 'x');
  auto lines = ReadAll(long_line + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(255, 'x'));
  EXPECT_EQ(lines[1], "next");
}

TEST(LineReaderTest, ReadsALineAcrossABlockBoundaryAsOne) {
  // The first line ends 10 bytes before the boundary, so the second one
  // starts in the first block and ends in the second.
  std::string first(kLineReaderBlock - 12, 'a');
  std::string second = "0123456789ABCDEFGHIJ";
  auto lines = ReadAll(first + "\r\n" + second + "\r\nlast\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], first.substr(0, 255));
  EXPECT_EQ(lines[1], second);
  EXPECT_EQ(lines[2], "last");
}

TEST(LineReaderTest, LineFeedAsTheLastByteOfABlockEndsTheLine) {
  std::string first(kLineReaderBlock - 1, 'b');
  auto lines = ReadAll(first + "\n" + "c");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "c");
}

TEST(LineReaderTest, AFailedReadIsTheEnd) {
  test_support::TempDir dir;
  // A directory opens for reading but cannot be read.
  int fd = ::open(dir.path().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  LineReader reader;
  StartLineReader(reader, fd);
  EXPECT_TRUE(AtEnd(reader));
  EXPECT_EQ(ReadLine(reader).str(), "");
  ::close(fd);

  StartLineReader(reader, -1);
  EXPECT_TRUE(AtEnd(reader));
}

}  // namespace
}  // namespace pelko::platform
