#include "platform/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace pelko::platform {

namespace {

constexpr uint8_t kLineFeed = 10;

// Refills the buffer once it is used up; a block of 0 bytes or a failed read
// ends the file for good.
void FillIfEmpty(LineReader& reader) {
  if (reader.ended || reader.position < reader.count) return;
  ssize_t got;
  do {
    got = ::read(reader.fd, reader.buffer.data(), reader.buffer.size());
  } while (got < 0 && errno == EINTR);
  reader.position = 0;
  if (got <= 0) {
    reader.count = 0;
    reader.ended = true;
    return;
  }
  reader.count = static_cast<std::size_t>(got);
  reader.offset += got;
}

// Moves past a hole at the reader's offset. Where no data follows, the hole
// runs to the end of the file. Descriptors that cannot tell are read.
void SkipHole(LineReader& reader) {
  if (reader.ended) return;
  off_t data = ::lseek(reader.fd, reader.offset, SEEK_DATA);
  if (data >= 0) {
    reader.offset = data;
  } else if (errno == ENXIO) {
    reader.ended = true;
  }
}

// The data extents of the file between from and size: everything else is a
// hole, which reads as zeros.
std::vector<std::pair<off_t, off_t>> DataExtents(int fd, off_t from, off_t size) {
  std::vector<std::pair<off_t, off_t>> extents;
  off_t at = from;
  while (at < size) {
    off_t data = ::lseek(fd, at, SEEK_DATA);
    if (data < 0) {
      if (errno != ENXIO) extents.emplace_back(at, size);
      break;
    }
    if (data >= size) break;
    off_t hole = ::lseek(fd, data, SEEK_HOLE);
    hole = hole < 0 ? size : std::min(hole, size);
    extents.emplace_back(data, hole);
    at = hole;
  }
  return extents;
}

}  // namespace

void StartLineReader(LineReader& reader, int fd, int64_t from) {
  reader.fd = fd;
  reader.count = 0;
  reader.position = 0;
  const off_t at = fd < 0 ? -1 : ::lseek(fd, from, SEEK_SET);
  reader.ended = at != from;
  reader.offset = at < 0 ? 0 : at;
}

bool AtEnd(LineReader& reader) {
  FillIfEmpty(reader);
  return reader.ended;
}

ShortString<255> ReadLine(LineReader& reader) {
  ShortString<255> line;
  bool taken = false;  // a byte of this line, so a hole here belongs to it
  for (;;) {
    if (taken && reader.position == reader.count) SkipHole(reader);
    if (AtEnd(reader)) break;
    uint8_t byte = reader.buffer[reader.position++];
    taken = true;
    if (byte == kLineFeed) break;
    if (byte >= 32) line.Append(byte);
  }
  return line;
}

int64_t TakenUpTo(const LineReader& reader) {
  return reader.offset - static_cast<off_t>(reader.count - reader.position);
}

LastLines FindLastLines(int fd, int64_t from, int64_t size, int lines) {
  LastLines last{from, 0};
  if (from >= size || lines <= 0) return last;
  // A line feed at the very end closes the last line and starts none.
  const off_t last_starter = size - 2;
  std::array<uint8_t, kLineReaderBlock> block;
  std::vector<std::pair<off_t, off_t>> extents = DataExtents(fd, from, size);
  int found = 0;
  for (auto extent = extents.rbegin(); extent != extents.rend(); ++extent) {
    off_t end = std::min(extent->second, last_starter + 1);
    while (end > extent->first) {
      off_t begin = std::max(extent->first, end - static_cast<off_t>(block.size()));
      std::size_t want = static_cast<std::size_t>(end - begin);
      ssize_t got;
      do {
        got = ::pread(fd, block.data(), want, begin);
      } while (got < 0 && errno == EINTR);
      // A file that cannot be read back gives no lines.
      if (got != static_cast<ssize_t>(want)) return LastLines{from, 0};
      for (off_t at = end - 1; at >= begin; --at) {
        if (block[static_cast<std::size_t>(at - begin)] != kLineFeed) continue;
        last.start = at + 1;
        if (++found == lines) {
          last.count = lines;
          return last;
        }
      }
      end = begin;
    }
  }
  last.start = from;
  last.count = found + 1;
  return last;
}

bool FeedFileCollapsingZeros(int fd, int64_t from, int64_t size,
                             const std::function<bool(std::string_view)>& feed) {
  std::array<char, kLineReaderBlock> block;
  std::array<char, kLineReaderBlock> kept;
  bool after_zero = false;  // the last byte given was a zero
  off_t at = from;
  for (const auto& [begin, end] : DataExtents(fd, from, size)) {
    if (begin > at && !after_zero) {
      after_zero = true;
      if (!feed(std::string_view("\0", 1))) return true;
    }
    for (at = begin; at < end;) {
      const auto want =
          static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(block.size())));
      ssize_t got;
      do {
        got = ::pread(fd, block.data(), want, at);
      } while (got < 0 && errno == EINTR);
      if (got <= 0) return false;
      at += got;
      std::size_t n = 0;
      for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
        const bool zero = block[i] == '\0';
        if (!(zero && after_zero)) kept[n++] = block[i];
        after_zero = zero;
      }
      if (n > 0 && !feed(std::string_view(kept.data(), n))) return true;
    }
  }
  if (size > at && !after_zero) feed(std::string_view("\0", 1));
  return true;
}
}  // namespace pelko::platform
