// Code page 437 and Unicode: the character a PC shows for each byte.
#pragma once

#include <cstdint>
#include <string>

namespace pelko {

// The Unicode code point of a CP437 character, the control range 0x00-0x1F and
// 0x7F as their PC glyphs (0x18 up arrow, 0x19 down arrow, 0x1F down triangle).
char32_t Cp437ToUnicode(uint8_t c);
// The CP437 code of a Unicode code point, or -1 when CP437 has none. Codes
// below 0x20 and 0x7F map only from their glyphs, never from control points.
int UnicodeToCp437(char32_t u);
// UTF-8 of a code point; a surrogate or a value past U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t u);

}  // namespace pelko
