#include "sig/seven_bit_glyphs.h"

#include <utf8proc.h>

#include <array>

namespace pelko::sig {

namespace {

constexpr utf8proc_option_t kLettersWithoutMarks =
    static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK);

}  // namespace

void AppendSevenBitGlyphs(std::vector<Glyph>& out, const Glyph& g,
                          const config::ConfigRecord& record) {
  if (g.IsContinuation()) return;
  if (const int code = ToCp437(g); code >= 0) {
    out.push_back(Cp437ShownGlyph(config::SevenBitChar(record, static_cast<uint8_t>(code))));
    return;
  }
  // A glyph holds at most 15 bytes, so 15 code points; their canonical
  // decompositions stay far below this.
  std::array<utf8proc_int32_t, 64> points;
  const std::string_view utf8 = g.Utf8();
  const utf8proc_ssize_t n =
      utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                         static_cast<utf8proc_ssize_t>(utf8.size()), points.data(),
                         static_cast<utf8proc_ssize_t>(points.size()), kLettersWithoutMarks);
  bool ascii = n > 0 && n <= static_cast<utf8proc_ssize_t>(points.size());
  for (utf8proc_ssize_t i = 0; ascii && i < n; ++i) {
    ascii =
        points[static_cast<std::size_t>(i)] >= 0x20 && points[static_cast<std::size_t>(i)] < 0x7F;
  }
  if (!ascii) {
    out.push_back(Cp437ShownGlyph('?'));
    return;
  }
  for (utf8proc_ssize_t i = 0; i < n; ++i) {
    out.push_back(Cp437ShownGlyph(static_cast<uint8_t>(points[static_cast<std::size_t>(i)])));
  }
}

std::vector<Glyph> SevenBitGlyphs(std::span<const Glyph> text, const config::ConfigRecord& record) {
  std::vector<Glyph> out;
  out.reserve(text.size());
  for (const Glyph& g : text) AppendSevenBitGlyphs(out, g, record);
  return out;
}

}  // namespace pelko::sig
