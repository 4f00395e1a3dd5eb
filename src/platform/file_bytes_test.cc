#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

using pelko::test_support::TempDir;

constexpr std::size_t kMiB = 1024 * 1024;

// Each size either side of where the buffer moves from the heap to a mapping
// of its own and on to one in huge pages, and tails past whole huge pages.
const std::size_t kSizes[] = {
    1,        4095,         65535,        65536,           kMiB - 1, kMiB, 2 * kMiB - 1,
    2 * kMiB, 2 * kMiB + 1, 3 * kMiB - 7, 3 * kMiB + 4097, 5 * kMiB};

std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
  return bytes;
}

TEST(FileBytesTest, EveryReservedByteIsWritableAndKeptThroughGrowthAndMoves) {
  for (const std::size_t n : kSizes) {
    SCOPED_TRACE(n);
    const std::string pattern = Pattern(n);
    FileBytes bytes;
    bytes.Reserve(n);
    for (std::size_t i = 0; i < n; ++i) bytes.data()[i] = pattern[i];
    bytes.SetSize(n);
    bytes.Append("!", 1);  // past the capacity asked for: the buffer grows
    FileBytes moved(std::move(bytes));
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(moved.size(), n + 1);
    EXPECT_EQ(moved.view(), pattern + "!");
  }
}

TEST(FileBytesTest, ReadsFilesOfEverySizeWhole) {
  TempDir dir;
  for (const std::size_t n : kSizes) {
    SCOPED_TRACE(n);
    const std::string pattern = Pattern(n);
    const std::string path = dir.Write("file", pattern);
    FileBytes contents;
    ASSERT_TRUE(ReadFile(path, contents).ok());
    EXPECT_EQ(contents.view(), pattern);
  }
}

}  // namespace
}  // namespace pelko::platform
