// The sign-off: the sig-block appended to the reply file, after the
// optional cut line, in the run's text mode (app/block_text.h tells the
// bytes of each).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "app/own_blocks.h"
#include "base/glyph.h"
#include "base/status.h"
#include "config/config_record.h"
#include "platform/fault_plan.h"
#include "platform/file_path.h"

namespace pelko::app {

inline constexpr char kEndOfFileMark = 0x1A;
// How far back from the end an end-of-file mark is looked for.
inline constexpr std::size_t kMarkWindow = 128;
inline constexpr std::size_t kAppendBufferSize = 4096;

// Appends the cut line (when cut_line) and every line to the existing file.
// PC mode: each position's CP437 byte, trailing blanks included, lines ended
// by CR LF, the cut line "--". Unicode mode: UTF-8 without trailing blanks,
// lines ended by LF (CR LF when the reply's last line end is CR LF), the cut
// line "-- ". In PC mode, when the last 128 bytes hold an end-of-file mark
// (0x1A), the file is first cut at the first of them so the block takes the
// mark's place; a file the user may append to but not read is appended to
// without that search. In Unicode mode byte 26 is text and nothing is cut. A
// reply that then is not empty and does not end with a line end (LF, or CR
// in PC mode) first gets one (CR LF in PC mode, LF in Unicode mode), so the
// block never joins its last line. Writes go out through a 4096-byte buffer.
// The reply is opened as OpenRegularFile opens it (only a regular file,
// links under the link rule). A failure gives the system's error ("name:
// text") and puts the file back as it was before the append. The calls on
// the reply fail as faults plans (a test's seam).
//
// own: blocks pelko appended before (own_blocks.h). When the reply ends with
// one of them, the new block is written in its place, with the line ends of
// what precedes it and no mark looked for (the first sign-off dealt with
// that), so the reply still ends with exactly one block of ours. written,
// when given, gets the block's bytes as they went out, without the mend:
// what the memory of own blocks keeps.
Status AppendSigBlock(const platform::FilePath& reply_path, config::TextMode mode, bool cut_line,
                      std::span<const std::span<const Glyph>> lines,
                      std::span<const OwnBlock> own = {}, std::string* written = nullptr,
                      const platform::FaultPlan* faults = nullptr);

// Whether the reply ends with one of own, byte for byte; false when it
// cannot be read.
bool EndsWithOwnBlock(const platform::FilePath& reply_path, std::span<const OwnBlock> own);

}  // namespace pelko::app
