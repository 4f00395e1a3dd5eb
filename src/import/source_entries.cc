#include "import/source_entries.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/code_points.h"
#include "base/glyph.h"
#include "base/glyph_text.h"
#include "base/normal_forms.h"
#include "base/strings.h"
#include "base/text_lines.h"
#include "phrases/unicode_phrase_lines.h"

namespace pelko::importer {

namespace {

// Printable ASCII and tabs need none of the work of the other characters:
// most of a collection is such lines.
bool IsPlainAscii(std::string_view line) {
  std::size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time: as signed bytes, those of 0x80 and above are
  // below 0x20 too.
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    const __m128i low = _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')),
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
    const __m128i other = _mm_or_si128(low, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
    if (_mm_movemask_epi8(other) != 0) return false;
  }
#endif
  for (; i < line.size(); ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if ((byte < 0x20 && byte != '\t') || byte >= 0x7F) return false;
  }
  return true;
}

// The match is exact, so " %" and "% off" stay text.
bool IsLoneSeparator(std::string_view line) {
  return line == "%";
}

// Does the line hold a control character (C0, DEL or C1, a tab included),
// which needs the glyph by glyph reading?
bool HasControl(std::string_view line) {
  std::size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time past those that can start no control: below
  // 0x20, DEL, and 0xC2 (the lead byte of C1).
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    const __m128i low =
        _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
    const __m128i del = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F));
    const __m128i c1 = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xC2)));
    if (_mm_movemask_epi8(_mm_or_si128(low, _mm_or_si128(del, c1))) != 0) break;
  }
#endif
  for (; i < line.size(); ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < line.size() && static_cast<uint8_t>(line[i + 1]) < 0xA0) {
      return true;
    }
  }
  return false;
}

}  // namespace

SourceFormat FormatOf(std::string_view bytes, bool has_index) {
  if (has_index) return SourceFormat::kFortune;
  TextLineSplitter lines(bytes);
  while (const std::optional<TextLine> line = lines.Next()) {
    if (IsLoneSeparator(line->text)) return SourceFormat::kFortune;
  }
  return SourceFormat::kPhraseList;
}

namespace {

// A line of more bytes than this is read in pieces of about this size, so
// that its decoding holds no more than a piece and what is kept of it.
constexpr std::size_t kPieceBytes = 4096;
// More characters than this, with blanks already made one, can never become
// a phrase: the decoding of a line stops there (what it keeps is still too
// long for any mode).
constexpr std::size_t kKeptGlyphs = 4 * phrases::kUnicodePhraseCharacters;

// Each run of blanks in kept made one.
void CollapseKeptBlanks(std::vector<Glyph>& kept) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < kept.size(); ++from) {
    if (kept[from] == Glyph::Blank() && to > 0 && kept[to - 1] == Glyph::Blank()) continue;
    kept[to++] = kept[from];
  }
  kept.resize(to);
}

// The glyphs of text as a line keeps them: a backspace takes back the one
// before it, a tab is a blank, other controls go.
void KeepGlyphs(std::vector<Glyph>& kept, std::string_view text) {
  for (const Glyph& g : SplitGlyphs(text, InvalidByte::kCp437)) {
    if (g.Utf8() == "\b") {
      if (!kept.empty()) kept.pop_back();
    } else if (g.Utf8() == "\t") {
      kept.push_back(Glyph::Blank());
    } else if (!g.IsControl()) {
      kept.push_back(g);
    }
  }
}

// A line too long to decode at once: in pieces cut before an ASCII byte
// (never inside a character), until what it keeps is too long to be a
// phrase.
std::string LongLineText(std::string_view line) {
  std::vector<Glyph> kept;
  while (!line.empty()) {
    std::size_t cut = std::min(line.size(), kPieceBytes);
    while (cut < line.size() && static_cast<uint8_t>(line[cut]) >= 0x80) ++cut;
    KeepGlyphs(kept, line.substr(0, cut));
    line.remove_prefix(cut);
    if (kept.size() > 2 * kKeptGlyphs) CollapseKeptBlanks(kept);
    if (kept.size() > kKeptGlyphs) break;
  }
  return ToUtf8(kept);
}

}  // namespace

std::string SourceLineText(std::string_view line) {
  if (line.size() > kPieceBytes) return LongLineText(line);
  std::string text;
  if (IsPlainAscii(line)) {
    text.assign(line);
    for (char& c : text) {
      if (c == '\t') c = ' ';
    }
    return text;
  }
  // Valid UTF-8 without controls only needs its NFC.
  if (!HasControl(line)) {
    if (std::optional<std::string> composed = ComposedText(line)) return std::move(*composed);
  }
  std::vector<Glyph> kept;
  KeepGlyphs(kept, line);
  return ToUtf8(kept);
}

namespace {

// Appends the line's text as SourceLineText gives it (but for the tabs of
// an ASCII line, which the join takes for blanks) and the blank that joins
// it to the next line. Most lines are plain ASCII, which needs no text of
// its own.
void AppendEntryLine(std::string& joined, std::string_view line) {
  if (line.size() <= kPieceBytes &&
      (IsPlainAscii(line) || (!HasControl(line) && IsOwnComposedText(line)))) {
    // Its own text: an ASCII line's tabs stay, the join takes them for the
    // blanks they are.
    joined += line;
  } else {
    joined += SourceLineText(line);
  }
  joined += ' ';
}

// The entry that the joined lines make: each run of blanks one, none at
// either end.
std::string EntryOfJoined(std::string_view joined) {
  // A byte-order mark where sources were joined (cat a.txt b.txt) is no
  // character of the entry that follows it.
  while (!joined.empty() &&
         (joined.front() == ' ' || joined.front() == '\t' || joined.starts_with(kByteOrderMark))) {
    joined.remove_prefix(joined.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 1);
  }
  return CollapseBlanks(joined);
}

}  // namespace

std::string JoinEntryLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    joined += line;
    joined += ' ';
  }
  return EntryOfJoined(joined);
}

// One mark goes at most: "**Double" becomes "*Double". The result points into the caller's text,
// which must outlive it.
std::string_view WithoutTagLineMark(std::string_view text) {
  if (text.starts_with("...")) {
    text.remove_prefix(3);
  } else if (text.starts_with("*")) {
    text.remove_prefix(1);
  } else {
    return text;
  }
  while (text.starts_with(' ')) text.remove_prefix(1);
  return text;
}

std::vector<std::string> SourceEntries(std::string_view bytes, SourceFormat format) {
  std::vector<std::string> entries;
  TextLineSplitter lines(bytes);
  // The lines of the entry so far, joined; the buffer serves every entry.
  std::string joined;
  if (format == SourceFormat::kPhraseList) {
    while (const std::optional<TextLine> line = lines.Next()) {
      // A mark where two sources were joined does not hide a comment.
      std::string_view raw = line->text;
      while (raw.starts_with(kByteOrderMark)) raw.remove_prefix(kByteOrderMark.size());
      if (phrases::ClassifyUnicodePhraseLine(raw).kind != phrases::PhraseLineKind::kPhrase)
        continue;
      joined.clear();
      AppendEntryLine(joined, raw);
      const std::string text = EntryOfJoined(joined);
      std::string entry(WithoutTagLineMark(text));
      if (!entry.empty()) entries.push_back(std::move(entry));
    }
    return entries;
  }
  // About one entry for each "%" that starts a line, reserved at once so
  // that the list is never copied as it grows; an entry takes at least four
  // bytes ("x", its line end, "%" and its line end).
  std::size_t separators = 0;
  for (const char* at = bytes.data();
       (at = static_cast<const char*>(std::memchr(
            at, '%', static_cast<std::size_t>(bytes.data() + bytes.size() - at)))) != nullptr;
       ++at) {
    separators += at == bytes.data() || at[-1] == '\n' || at[-1] == '\r';
  }
  entries.reserve(std::min(separators, bytes.size() / 4) + 1);
  auto end_entry = [&] {
    std::string entry = EntryOfJoined(joined);
    if (!entry.empty()) entries.push_back(std::move(entry));
    joined.clear();
  };
  while (const std::optional<TextLine> line = lines.Next()) {
    if (IsLoneSeparator(line->text)) {
      end_entry();
    } else {
      AppendEntryLine(joined, line->text);
    }
  }
  end_entry();
  return entries;
}

}  // namespace pelko::importer
