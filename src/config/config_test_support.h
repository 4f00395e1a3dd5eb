// Files for the tests of the configuration file search and chooser: a file
// of a given size and modification time, and a directory as the programs
// name it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "config/config_record.h"
#include "support/temp_dir.h"

namespace pelko::test_support {

// A file of size bytes whose modification time is stamp seconds after the
// epoch; a file long enough to hold the record's mode byte holds unicode_on
// there.
inline std::string MakeFile(const test_support::TempDir& dir, const std::string& name,
                            std::size_t size, int64_t stamp, uint8_t unicode_on = 0) {
  std::string bytes(size, 'x');
  if (size > config::offset::kUnicodeOn)
    bytes[config::offset::kUnicodeOn] = static_cast<char>(unicode_on);
  std::string path = dir.Write(name, bytes);
  timespec times[2] = {{stamp, 0}, {stamp, 0}};
  EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  return path;
}

inline std::string Dir(const test_support::TempDir& dir) {
  return dir.path().string() + "/";
}

}  // namespace pelko::test_support
