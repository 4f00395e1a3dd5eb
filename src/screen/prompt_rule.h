// What a prompt over one of the record's texts takes, by the record's mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/config_record.h"
#include "screen/line_editor.h"

namespace pelko::config {

// PC mode: the CP437 prompt as ever (up to 255 characters; the caller cuts
// to its field). Unicode mode: any glyph but a control character, as UTF-8,
// taken only whole within the field's capacity_bytes.
inline screen::FieldRule PromptRuleOf(TextMode mode, std::size_t capacity_bytes) {
  return mode == TextMode::kUnicode ? screen::FieldRule::Utf8(capacity_bytes)
                                    : screen::FieldRule::Cp437();
}

}  // namespace pelko::config
