// What a prompt over one of the record's texts takes, by the text mode.
#pragma once

#include <cstddef>

#include "base/text_mode.h"
#include "screen/line_editor.h"

namespace pelko::screen {

// PC mode: the CP437 prompt as ever (up to 255 characters; the caller cuts
// to its field). Unicode mode: any glyph but a control character, as UTF-8,
// taken only whole within the field's capacity_bytes.
inline FieldRule PromptRuleOf(TextMode mode, std::size_t capacity_bytes) {
  return mode == TextMode::kUnicode ? FieldRule::Utf8(capacity_bytes) : FieldRule::Cp437();
}

}  // namespace pelko::screen
