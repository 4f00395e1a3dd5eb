// The normal forms that comparing and importing text need: NFC, and NFC with
// the case folded, as utf8proc makes them. Most letters of the alphabetic
// scripts (Latin, Greek, Cyrillic) are their own NFC whatever stands around
// them, and fold on their own: a text of those is mapped a character at a
// time, from a table made once, and only the rest goes through utf8proc.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko {

// The NFC of text; nothing when it is not valid UTF-8.
std::optional<std::string> ComposedText(std::string_view text);

// Is the text its own NFC by the quick rule (each character ASCII, or a
// letter of the table that no mark follows)? False may still be one.
bool IsOwnComposedText(std::string_view text);

// The case folding of text, in NFC; nothing when it is not valid UTF-8.
std::optional<std::string> CaseFoldedText(std::string_view text);

}  // namespace pelko
