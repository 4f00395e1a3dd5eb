// Where the Unicode line-breaking rules allow a line to break inside a run
// of text without blanks: between ideographs, after a hyphen or a slash,
// between Thai words. The rules are ICU's line break iterator. Its library
// is loaded at the first call, not at the start: a run that breaks no word
// (nearly every run) never loads it, and so starts as fast as without it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace pelko::platform {

// Into `breaks` (cleared first), ascending: each byte offset of `utf8`,
// other than 0 and its end, before which a line may break. False when the
// rules cannot be had (the library missing or failing): `breaks` is empty
// then, and the caller breaks by its own rule.
bool FindLineBreaks(std::string_view utf8, std::vector<std::size_t>& breaks);

// The same signature, for a placement given another source of the rules.
using LineBreaksFn = bool (*)(std::string_view utf8, std::vector<std::size_t>& breaks);

}  // namespace pelko::platform
