#include "base/strings.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstring>

namespace pelko {

ShortString<255> Spaces(uint8_t n) {
  ShortString<255> s;
  s.Resize(n, ' ');
  return s;
}

ShortString<255> TwoDigits(uint8_t n) {
  ShortString<255> s;
  s.Append(static_cast<uint8_t>('0' + n / 10));
  s.Append(static_cast<uint8_t>('0' + n % 10));
  return s;
}

namespace {

// Writes the collapsed text to out, which has room for text.size() bytes and
// may be text itself: a blank is written only for at least one read, so the
// writing never passes the reading. Returns the end of what was written.
char* CollapseInto(std::string_view text, char* out) {
  char* const start = out;
  bool blank = false;  // blanks passed since the last other character
  std::size_t i = 0;
  while (i < text.size()) {
#ifdef __SSE2__
    // Sixteen bytes that hold no tab and no blank that another follows, the
    // most of a text, stay as they are: copied at once. Not at the start,
    // where a blank goes.
    if (!blank && out != start && i + 17 <= text.size()) {
      const auto* at = reinterpret_cast<const __m128i*>(text.data() + i);
      const __m128i bytes = _mm_loadu_si128(at);
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
      const __m128i space = _mm_set1_epi8(' ');
      const __m128i tab = _mm_set1_epi8('\t');
      const __m128i blanks = _mm_cmpeq_epi8(bytes, space);
      const __m128i next_blanks =
          _mm_or_si128(_mm_cmpeq_epi8(after, space), _mm_cmpeq_epi8(after, tab));
      const __m128i changed =
          _mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_and_si128(blanks, next_blanks));
      const int mask = _mm_movemask_epi8(changed);
      if (mask == 0) {
        std::memmove(out, text.data() + i, 16);
        out += 16;
        i += 16;
        continue;
      }
      // The bytes before the first change stay too (the last of them is no
      // blank: a blank before a change is one itself); the change is taken
      // byte by byte below.
      const auto clean = static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
      std::memmove(out, text.data() + i, clean);
      out += clean;
      i += clean;
    }
#endif
    const char c = text[i++];
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && out != start) *out++ = ' ';
    blank = false;
    *out++ = c;
  }
  return out;
}

}  // namespace

std::string CollapseBlanks(std::string_view text) {
  std::string collapsed(text.size(), ' ');
  collapsed.resize(
      static_cast<std::size_t>(CollapseInto(text, collapsed.data()) - collapsed.data()));
  return collapsed;
}

namespace {

constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kHighBits = kOnes * 0x80;

}  // namespace

// A byte gets 0x20 where it is at least 'A' and at most 'Z': each test is a
// carry into the byte's top bit, which ASCII leaves free.
uint64_t LoweredAsciiWord(uint64_t word) {
  const uint64_t at_least_a = word + kOnes * (0x80 - 'A');
  const uint64_t above_z = word + kOnes * (0x80 - 'Z' - 1);
  return word | (((at_least_a & ~above_z) & kHighBits) >> 2);
}

bool IsAsciiText(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    if ((word & kHighBits) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<uint8_t>(text[i]) >= 0x80) return false;
  }
  return true;
}

std::string LowercasedAscii(std::string_view text) {
  std::string lowered(text);
  std::size_t i = 0;
  for (; i + 8 <= lowered.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, lowered.data() + i, sizeof word);
    word = LoweredAsciiWord(word);
    std::memcpy(lowered.data() + i, &word, sizeof word);
  }
  for (; i < lowered.size(); ++i) {
    if (lowered[i] >= 'A' && lowered[i] <= 'Z')
      lowered[i] = static_cast<char>(lowered[i] - 'A' + 'a');
  }
  return lowered;
}

void CollapseBlanksInPlace(std::string& text) {
  // A text made of words already (an imported entry) is left as it is,
  // found by searches much quicker than the collapse.
  const bool collapsed = text.empty() || (text.front() != ' ' && text.back() != ' ' &&
                                          text.find('\t') == std::string::npos &&
                                          text.find("  ") == std::string::npos);
  if (collapsed) return;
  text.resize(static_cast<std::size_t>(CollapseInto(text, text.data()) - text.data()));
}

std::string PrintableText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

}  // namespace pelko
