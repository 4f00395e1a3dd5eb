#include "base/strings.h"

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
  for (const char c : text) {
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
