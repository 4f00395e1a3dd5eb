// A small buffered reader of text lines: the file is read in blocks of up to
// 4096 bytes through a file descriptor; bytes below 32 are dropped from the
// lines and each line keeps at most 255 characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/short_string.h"

namespace pelko::editor {

inline constexpr std::size_t kLineReaderBlock = 4096;

// One reader serves the one file it was started on. The descriptor belongs
// to the caller, who closes it.
struct LineReader {
  int fd = -1;
  std::array<uint8_t, kLineReaderBlock> buffer{};
  std::size_t count = 0;     // bytes in buffer
  std::size_t position = 0;  // next byte to take
  bool ended = false;        // a read gave 0 bytes or failed
};

// Starts the reader on fd with an empty buffer.
void StartLineReader(LineReader& reader, int fd);

// Whether every byte of the file has been taken; reads the next block when
// the buffer is used up. A failed read counts as the end of the file.
bool AtEnd(LineReader& reader);

// The next line: the bytes up to and including the next line feed (or up to
// the end of the file), less those below 32, at most the first 255 of them.
ShortString<255> ReadLine(LineReader& reader);

}  // namespace pelko::editor
