// What a sign-off writes around the block's lines in either text mode: the
// line end a reply may lack before the block, the line end of every line,
// and the cut line. Apart from the lines themselves (app/block_text.h), so
// that the byte path of the PC-mode sign-off needs no glyph code.
#pragma once

#include <string_view>

#include "config/config_record.h"

namespace pelko::app {

inline constexpr std::string_view kPcCutLine = "--";
inline constexpr std::string_view kUnicodeCutLine = "-- ";

struct SignOffEnds {
  std::string_view mend;      // written before the block: the missing line end, or nothing
  std::string_view line_end;  // after every line of the block, the cut line included
};

// From the last bytes of the reply once the end-of-file mark rule has cut it
// (only its last two bytes count; empty for an empty reply). PC mode: the
// mend is CR LF when the last byte is neither LF nor CR; lines end with CR
// LF. Unicode mode: the mend is LF when the last byte is not LF; lines end
// with CR LF when the reply, mended, ends with CR LF (a last CR gets the LF
// that completes it), else with LF.
SignOffEnds ChooseSignOffEnds(config::TextMode mode, std::string_view reply_end);

// "--" in PC mode; "-- " in Unicode mode, the separator that mail and news
// readers recognise.
std::string_view CutLine(config::TextMode mode);

}  // namespace pelko::app
