// The sign-off: the sig-block appended to the reply file, after the
// optional cut line, each line ended by carriage return and line feed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace pelko::app {

inline constexpr std::string_view kCutLine = "--";
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kEndOfFileMark = 0x1A;
// How far back from the end an end-of-file mark is looked for.
inline constexpr std::size_t kMarkWindow = 128;
inline constexpr std::size_t kAppendBufferSize = 4096;

// Appends the cut line (when cut_line) and every line in full, trailing
// blanks included, to the existing file. When the last 128 bytes hold an
// end-of-file mark (0x1A), the file is first cut at the first of them so the
// block takes the mark's place; a file the user may append to but not read
// is appended to without that search. A reply that then is not empty and
// does not end with a line end (LF or CR) first gets CR LF, so the block
// never joins its last line. Writes go out through a 4096-byte buffer.
// A failure gives the system's error ("name: text") and puts the file back
// as it was before the append.
Status AppendSigBlock(std::string_view reply_name, bool cut_line,
                      const std::vector<std::string>& lines);

}  // namespace pelko::app
