// How the tag-phrase file is read, line by line, in one place: the loader and
// the rewrite must agree on what a line is and which phrase it holds.
//
// A line ends at a carriage return (a line feed right after it belongs to
// the line end; any other line feed is a character of the line); a byte 26
// ends the file; bytes of 32 or less before a line are skipped; a line whose
// first character is ";" is a comment; a phrase is at most the first 255
// characters of its line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pelko::phrases {

inline constexpr char kPhraseFileEnd = 26;
inline constexpr std::size_t kPhraseCapacity = 255;

// The part of the file that is read: everything before the first byte 26.
inline std::string_view ReadPart(std::string_view bytes) {
  return bytes.substr(0, std::min(bytes.find(kPhraseFileEnd), bytes.size()));
}

// One line of the read part: its characters from the first one above 32 up
// to (not including) its line end.
struct PhraseLine {
  std::size_t start = 0;
  std::size_t end = 0;
  bool comment = false;
  // The phrase the line holds (meaningful when not a comment).
  std::string_view Phrase(std::string_view text) const {
    return text.substr(start, std::min(end - start, kPhraseCapacity));
  }
};

// The next line of text (the read part) from pos on; false when only bytes
// of 32 or less remain. pos moves to the line's end.
inline bool NextPhraseLine(std::string_view text, std::size_t& pos, PhraseLine& line) {
  const char* const begin = text.data();
  const char* p = begin + pos;
  const char* const end = begin + text.size();
  while (p < end && static_cast<uint8_t>(*p) <= 32) ++p;
  if (p == end) {
    pos = text.size();
    return false;
  }
  const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
  const char* line_end = cr != nullptr ? static_cast<const char*>(cr) : end;
  line.start = static_cast<std::size_t>(p - begin);
  line.end = static_cast<std::size_t>(line_end - begin);
  line.comment = *p == ';';
  pos = line.end;
  return true;
}

// Does text end with a line end, so that a line added after it starts a
// line of its own? (An empty text needs none.)
inline bool EndsWithLineEnd(std::string_view text) {
  return text.empty() || text.back() == '\r' || text.ends_with("\r\n");
}

}  // namespace pelko::phrases
