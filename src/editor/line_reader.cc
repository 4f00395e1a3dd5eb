#include "editor/line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace pelko::editor {

namespace {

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
}

}  // namespace

void StartLineReader(LineReader& reader, int fd) {
  reader.fd = fd;
  reader.count = 0;
  reader.position = 0;
  reader.ended = fd < 0;
}

bool AtEnd(LineReader& reader) {
  FillIfEmpty(reader);
  return reader.ended;
}

ShortString<255> ReadLine(LineReader& reader) {
  ShortString<255> line;
  while (!AtEnd(reader)) {
    uint8_t byte = reader.buffer[reader.position++];
    if (byte == 10) break;
    if (byte >= 32) line.Append(byte);
  }
  return line;
}

}  // namespace pelko::editor
