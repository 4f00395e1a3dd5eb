#include "config/shell_pattern.h"

#include <cstddef>
#include <cstdint>

namespace pelko::config {

namespace {

uint8_t Folded(char c, LetterCase letters) {
  const auto byte = static_cast<uint8_t>(c);
  if (letters == LetterCase::kBlind && byte >= 'A' && byte <= 'Z') return byte + ('a' - 'A');
  return byte;
}

// One element of the pattern at `at`: how many pattern bytes it takes and
// whether it matches the character c. A '*' is told apart by the caller.
struct Step {
  std::size_t length = 1;
  bool matches = false;
};

// A set "[...]" at `at`: its length, or 0 when no ']' closes it.
Step MatchSet(std::string_view pattern, std::size_t at, char c, LetterCase letters) {
  std::size_t i = at + 1;
  bool negated = false;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    negated = true;
    ++i;
  }
  const uint8_t wanted = Folded(c, letters);
  bool found = false;
  bool first = true;
  while (i < pattern.size() && (first || pattern[i] != ']')) {
    first = false;
    char low = pattern[i];
    if (low == '\\' && i + 1 < pattern.size()) low = pattern[++i];
    char high = low;
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = pattern[i + 2];
      if (high == '\\' && i + 3 < pattern.size()) {
        high = pattern[i + 3];
        ++i;
      }
      i += 2;
    }
    ++i;
    const uint8_t from = Folded(low, letters);
    const uint8_t to = Folded(high, letters);
    if (from <= wanted && wanted <= to) found = true;
  }
  if (i >= pattern.size()) return Step{0, false};
  return Step{i + 1 - at, found != negated};
}

Step MatchOne(std::string_view pattern, std::size_t at, char c, LetterCase letters) {
  const char p = pattern[at];
  if (p == '?') return Step{1, true};
  if (p == '[') {
    Step set = MatchSet(pattern, at, c, letters);
    if (set.length != 0) return set;
  }
  if (p == '\\' && at + 1 < pattern.size()) {
    return Step{2, Folded(pattern[at + 1], letters) == Folded(c, letters)};
  }
  return Step{1, Folded(p, letters) == Folded(c, letters)};
}

}  // namespace

bool ShellPatternMatch(std::string_view pattern, std::string_view text, LetterCase letters) {
  // The usual single-retry walk: after a '*' only the latest one is ever
  // revisited, which is enough for a pattern without other repetition.
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;  // just after the latest '*'
  std::size_t star_text = 0;                  // where the text stood then
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_text = t;
      continue;
    }
    if (p < pattern.size()) {
      const Step step = MatchOne(pattern, p, text[t], letters);
      if (step.matches) {
        p += step.length;
        ++t;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    p = star;
    t = ++star_text;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace pelko::config
