// The bytes a sign-off appends after the reply, in either text mode: the
// line end the reply may lack, the cut line, and the block's lines (the ends
// are chosen in app/sign_off_ends.h).
//
// PC mode: code page 437 bytes, every line in full and ended by CR LF, the
// cut line "--". Unicode mode: UTF-8, every line ended by LF (CR LF when the
// reply ends with CR LF), no trailing blanks, the cut line "-- " (the
// separator that mail and news readers recognise). Both modes: a reply whose
// last line has no line end gets one, so the block never joins it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/sign_off_ends.h"
#include "base/glyph.h"
#include "config/config_record.h"

namespace pelko::app {

// Appends one line of the block without its line end. PC mode: each
// position's CP437 byte ('?' for a glyph without one), continuations left
// out, trailing blanks kept. Unicode mode: its UTF-8 without trailing blanks.
void AppendBlockLine(std::string& out, std::span<const Glyph> line, config::TextMode mode);

// Everything appended after the reply: the mend, the cut line when cut_line,
// then every line, each with the line end.
std::string SignOffText(config::TextMode mode, std::string_view reply_end, bool cut_line,
                        std::span<const std::span<const Glyph>> lines);

}  // namespace pelko::app
