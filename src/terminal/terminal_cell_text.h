// The wide characters a terminal cell is drawn with: a glyph's code points,
// its base then its marks, never a control character.
#pragma once

#include <cstddef>

#include "base/glyph.h"

namespace pelko::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Writes at most max code points of g to out, followed by a terminating 0
// (out holds max + 1), and returns how many: 0 for the continuation. A
// control character as base becomes its CP437 PC glyph (C0 and DEL) or the
// replacement character (C1); a control character among the marks is left
// out.
int CellText(const Glyph& g, wchar_t* out, int max);

}  // namespace pelko::platform
