// What a prompt over one of the record's texts takes, by the record's mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The longest start of UTF-8 text within max_bytes that cuts no sequence, as
// a name is cut to its field in Unicode mode.
inline std::string_view Utf8Prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace pelko::config
