// Text read from an open regular file (platform/open_file.h) in bounded
// memory: a small buffered reader of lines (blocks of up to 4096 bytes,
// bytes below 32 dropped, at most 255 characters a line kept), the last lines
// found from the end backwards, and the bytes fed forwards with the holes of
// a sparse file passed over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/short_string.h"

namespace pelko::platform {

inline constexpr std::size_t kLineReaderBlock = 4096;

// One reader serves the one file it was started on. The descriptor belongs
// to the caller (an OpenedFile's handle).
struct LineReader {
  int fd = -1;
  std::array<uint8_t, kLineReaderBlock> buffer{};
  std::size_t count = 0;     // bytes in buffer
  std::size_t position = 0;  // next byte to take
  bool ended = false;        // a read gave 0 bytes or failed
  int64_t offset = 0;        // where in the file the next block starts
};

// Starts the reader on fd at byte `from`, with an empty buffer; a
// descriptor that is not open (or cannot be moved there) reads as empty.
void StartLineReader(LineReader& reader, int fd, int64_t from = 0);

// Whether every byte of the file has been taken; reads the next block when
// the buffer is used up. A failed read counts as the end of the file.
bool AtEnd(LineReader& reader);

// The next line: the bytes up to and including the next line feed (or up to
// the end of the file), less those below 32, at most the first 255 of them.
// A hole of a sparse file inside a line is passed over without reading it:
// its bytes are zeros, which a line drops.
ShortString<255> ReadLine(LineReader& reader);

// Where in the file the next byte to take is.
int64_t TakenUpTo(const LineReader& reader);

// The last lines of the part of a regular file from `from` (the start of a
// line) to `size`, found by reading backwards from the end: where the last
// `lines` of them begin, or, when the part has fewer, where it begins and
// how many it has. Lines are split as ReadLine splits them; holes of a
// sparse file are not read. A failed read gives no lines. Moves the file
// offset.
struct LastLines {
  int64_t start = 0;
  int count = 0;
};
LastLines FindLastLines(int fd, int64_t from, int64_t size, int lines);

// Gives the bytes of a regular file from `from` to `size` to feed, in order,
// a block at a time, each run of zero bytes given as one zero. The lines'
// readers drop zeros, and the one kept still parts what lies on either side
// (a CR before it and an LF after it stay two line ends), so the lines are
// the same, except that zeros no longer use up the bytes a line keeps; and
// the holes of a sparse file, which read as zeros, are passed over without
// reading them, so a hole of gigabytes costs nothing. Stops early when feed
// returns false. Returns false when a read failed or the file ended before
// size, true otherwise.
bool FeedFileCollapsingZeros(int fd, int64_t from, int64_t size,
                             const std::function<bool(std::string_view)>& feed);

}  // namespace pelko::platform
