#include "sig/seven_bit_glyphs.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/glyph_string.h"

namespace pelko::sig {

namespace {

constexpr utf8proc_option_t kCompatibleLetters =
    static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STRIPMARK);

// The ASCII people write for letters and punctuation that do not decompose
// into ASCII, by code point.
struct Spelling {
  char32_t code_point;
  std::string_view ascii;
};
constexpr std::array<Spelling, 30> kSpellings = {{
    {U'\u00C6', "AE"}, {U'\u00D0', "D"},  {U'\u00D8', "O"},  {U'\u00DE', "Th"}, {U'\u00DF', "ss"},
    {U'\u00E6', "ae"}, {U'\u00F0', "d"},  {U'\u00F8', "o"},  {U'\u00FE', "th"}, {U'\u0110', "D"},
    {U'\u0111', "d"},  {U'\u0131', "i"},  {U'\u0141', "L"},  {U'\u0142', "l"},  {U'\u0152', "OE"},
    {U'\u0153', "oe"}, {U'\u2010', "-"},  {U'\u2012', "-"},  {U'\u2013', "-"},  {U'\u2014', "-"},
    {U'\u2015', "-"},  {U'\u2018', "'"},  {U'\u2019', "'"},  {U'\u201A', "'"},  {U'\u201B', "'"},
    {U'\u201C', "\""}, {U'\u201D', "\""}, {U'\u201E', "\""}, {U'\u201F', "\""}, {U'\u2212', "-"},
}};
static_assert(std::is_sorted(kSpellings.begin(), kSpellings.end(),
                             [](const Spelling& a, const Spelling& b) {
                               return a.code_point < b.code_point;
                             }),
              "the spellings are looked up by code point");

// The table's spelling of a code point; empty when it has none.
std::string_view SpellingOf(char32_t u) {
  const auto* it =
      std::lower_bound(kSpellings.begin(), kSpellings.end(), u,
                       [](const Spelling& entry, char32_t key) { return entry.code_point < key; });
  return it != kSpellings.end() && it->code_point == u ? it->ascii : std::string_view();
}

bool IsPrintableAscii(utf8proc_int32_t u) {
  return u >= 0x20 && u < 0x7F;
}

void AppendAscii(std::vector<Glyph>& out, std::string_view ascii) {
  for (char c : ascii) out.push_back(Cp437ShownGlyph(static_cast<uint8_t>(c)));
}

// A glyph of one code point that the table spells.
bool AppendSpelled(std::vector<Glyph>& out, const Glyph& g) {
  const std::string_view utf8 = g.Utf8();
  utf8proc_int32_t u = 0;
  const utf8proc_ssize_t n =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                       static_cast<utf8proc_ssize_t>(utf8.size()), &u);
  if (n <= 0 || static_cast<std::size_t>(n) != utf8.size()) return false;
  const std::string_view ascii = SpellingOf(static_cast<char32_t>(u));
  AppendAscii(out, ascii);
  return !ascii.empty();
}

// The glyph's compatibility decomposition without marks, each code point
// ASCII or spelled by the table; '?' when one is neither.
void AppendDecomposed(std::vector<Glyph>& out, const Glyph& g) {
  // A glyph holds few code points; their decompositions stay far below
  // this (the longest of one code point is 18).
  std::array<utf8proc_int32_t, 64> points;
  const std::string_view utf8 = g.Utf8();
  const utf8proc_ssize_t n =
      utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                         static_cast<utf8proc_ssize_t>(utf8.size()), points.data(),
                         static_cast<utf8proc_ssize_t>(points.size()), kCompatibleLetters);
  const std::size_t first = out.size();
  bool spelled = n > 0 && n <= static_cast<utf8proc_ssize_t>(points.size());
  for (utf8proc_ssize_t i = 0; spelled && i < n; ++i) {
    const utf8proc_int32_t u = points[static_cast<std::size_t>(i)];
    if (IsPrintableAscii(u)) {
      out.push_back(Cp437ShownGlyph(static_cast<uint8_t>(u)));
      continue;
    }
    const std::string_view ascii = SpellingOf(static_cast<char32_t>(u));
    spelled = !ascii.empty();
    AppendAscii(out, ascii);
  }
  if (!spelled) {
    out.resize(first);
    out.push_back(Cp437ShownGlyph('?'));
  }
}

}  // namespace

void AppendSevenBitGlyphs(std::vector<Glyph>& out, const Glyph& g,
                          const config::ConfigRecord& record) {
  if (g.IsContinuation()) return;
  // Printable ASCII, the common case, stays.
  if (g.Utf8().size() == 1 && IsPrintableAscii(static_cast<uint8_t>(g.Utf8()[0]))) {
    out.push_back(g);
    return;
  }
  const bool unicode = config::TextModeOf(record) == config::TextMode::kUnicode;
  if (unicode && AppendSpelled(out, g)) return;
  if (const int code = Cp437Byte(g); code >= 0) {
    out.push_back(Cp437TextGlyph(config::SevenBitChar(record, static_cast<uint8_t>(code))));
    return;
  }
  AppendDecomposed(out, g);
}

std::vector<Glyph> SevenBitGlyphs(std::span<const Glyph> text, const config::ConfigRecord& record) {
  std::vector<Glyph> out;
  out.reserve(text.size());
  for (const Glyph& g : text) AppendSevenBitGlyphs(out, g, record);
  return out;
}

}  // namespace pelko::sig
