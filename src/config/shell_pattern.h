// The shell's wildcards, as a rules file writes its patterns: '*' any run of
// characters, '?' one character, "[...]" one of a set ("[!...]" or "[^...]"
// none of it, "a-z" a range), '\' takes the next character as it stands.
// Characters are bytes: a UTF-8 text matches a pattern of its own bytes.
#pragma once

#include <string_view>

namespace pelko::config {

enum class LetterCase { kExact, kBlind };

// Whether the whole text fits the pattern. kBlind matches the letters A to Z
// in either case. A '[' without its ']' stands for itself. The time taken is
// at most the product of the two lengths, whatever the pattern.
bool ShellPatternMatch(std::string_view pattern, std::string_view text,
                       LetterCase letters = LetterCase::kExact);

}  // namespace pelko::config
