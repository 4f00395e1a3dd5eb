// The two text modes of a run, chosen by the configuration record.
#pragma once

namespace pelko {

// PC mode: code page 437 files and text, CR LF lines. Unicode mode: UTF-8
// files and text.
enum class TextMode { kPc, kUnicode };

}  // namespace pelko
