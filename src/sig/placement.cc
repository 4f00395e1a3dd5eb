#include "sig/placement.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "base/glyph_row.h"
#include "base/glyph_text.h"
#include "sig/seven_bit_glyphs.h"
#include "sig/tag_line.h"

namespace pelko::sig {
namespace {

const Glyph kTilde = Cp437ShownGlyph('~');

// One placement's working state. Positions count from 1; C is the position
// just before where the next word goes.
class Placement {
 public:
  explicit Placement(const PlacementArgs& args)
      : args_(args),
        block_(args.block),
        record_(args.record),
        layout_(args.layout),
        border_on_(args.record.BorderOn != 0),
        // With the border on, the right border character is never written over.
        limit_(border_on_ ? args.block.LineWidth - 1 : args.block.LineWidth),
        divider_(Cp437TextGlyph(
            config::BorderChar(args.record, args.layout.CharSet, config::role::kDivider))),
        unicode_(config::TextModeOf(args.record) == config::TextMode::kUnicode),
        last_(std::min<int>(args.layout.PhraseRight - 3, limit_)) {}

  void Run(std::span<const Glyph> phrase);

 private:
  // The positions of a row a phrase glyph may take: 1 to the limit.
  std::span<Glyph> Area(int row) {
    std::span<Glyph> line = block_.Line(row).positions();
    return line.first(std::min<std::size_t>(line.size(), static_cast<std::size_t>(limit_)));
  }
  // Puts g at a position (from 1) of a row's area by the terminal rule: a
  // wide glyph without room for its second half there is not written, a
  // blank is.
  static void PutAt(std::span<Glyph> area, int position, const Glyph& g) {
    if (position < 1) return;
    const auto i = static_cast<std::size_t>(position - 1);
    if (i >= area.size()) return;
    PutGlyphFast(area, i, g);
  }
  void Put(int row, int position, const Glyph& g) { PutAt(Area(row), position, g); }
  // Positions from to `to` of the area become blanks; a wide glyph cut by
  // either end loses its other half too.
  void BlankRange(int row, int from, int to) {
    const std::span<Glyph> area = Area(row);
    from = std::max(from, 1);
    to = std::min(to, static_cast<int>(area.size()));
    if (from > to) return;
    PutGlyph(area, static_cast<std::size_t>(from - 1), Glyph::Blank());
    PutGlyph(area, static_cast<std::size_t>(to - 1), Glyph::Blank());
    FillGlyphs(
        area.subspan(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)),
        Glyph::Blank());
  }
  void WriteWord(int row, std::span<const Glyph> word);
  void AlignRow(int row);
  // The old rule's step to the next row: false on the last row.
  bool NextRow(int last_row);
  // Unicode mode: where a word written at column C starts, whether one of
  // `width` positions fits there, and the positions left on the row.
  int StartAt(int column) const {
    return !border_on_ && column == start_ ? column + layout_.PhraseLeft : column + 1;
  }
  int RoomAt(int column) const { return last_ - StartAt(column) + 1; }
  // Unicode mode: a word that fits on an empty row goes as in PC mode, with
  // its fit counted in the positions it takes; a wider one is broken.
  // Returns false when a word, or the rest of a broken one, found no row.
  bool PlaceUnicodeWord(PhraseWord& word, int last_row);
  bool BreakWord(std::span<const Glyph> word, int last_row);

  const PlacementArgs& args_;
  SigBlock& block_;
  const config::ConfigRecord& record_;
  const Layout& layout_;
  const bool border_on_;
  const int limit_;  // the last position a phrase glyph may take
  const Glyph divider_;
  const bool unicode_;
  const int last_;   // Unicode mode: the last position a word's glyph may take
  PhraseWord word_;  // the word in hand, kept to spare a fresh one per word
  std::array<uint8_t, kSigSlots + 1> row_alignment_{};  // by row, from 1
  int start_ = 0;                                       // L
  int column_ = 0;                                      // C
  int row_ = 0;                                         // R
  std::vector<std::size_t> break_offsets_;              // a broken word's, by byte
  std::vector<bool> may_break_;                         // a broken word's, by position
  std::string word_utf8_;
};

void Placement::WriteWord(int row, std::span<const Glyph> word) {
  const std::span<Glyph> area = Area(row);
  int written = 0;
  auto emit = [&](const Glyph& g) {
    PutAt(area, column_ + 1 + written, g);
    ++written;
  };
  if (!border_on_ && column_ == start_) {
    // Without a border each row's text begins with the divider.
    column_ -= 1;
    emit(divider_);
    for (int i = 1; i < layout_.PhraseLeft; ++i) emit(Glyph::Blank());
  }
  // Glyph by glyph, a wide one with its second half; the word's positions
  // are the columns it takes, whatever the limit left of it.
  const std::span<const Glyph> positions = word;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (positions[i].IsContinuation()) {
      ++written;
    } else {
      emit(positions[i]);
    }
  }
  column_ += written + 1;
}

void Placement::AlignRow(int row) {
  const int free_room = (layout_.PhraseRight - 2) - column_;
  const uint8_t alignment = row_alignment_[static_cast<std::size_t>(row)];
  if (alignment == kAlignLeft || free_room <= 0) return;
  const int shift = alignment == kAlignCenter ? free_room / 2 : free_room;
  if (shift == 0) return;
  // The same as inserting one blank at a time at the text's start: the
  // glyphs from there to C + 1 move right, whole; a glyph that passes the
  // limit drops, a wide one even when only its second half would.
  const int insert_at = block_.DividerColumn + layout_.PhraseLeft;
  const std::span<Glyph> area = Area(row);
  const int last = std::min(column_ + 1, static_cast<int>(area.size()));
  for (int p = last; p >= std::max(insert_at, 1); --p) {
    const Glyph g = area[static_cast<std::size_t>(p - 1)];
    // A second half goes with its first, which comes next.
    PutAt(area, p + shift, g.IsContinuation() ? Glyph::Blank() : g);
  }
  BlankRange(row, insert_at, insert_at + shift - 1);
  column_ += shift;
}

bool Placement::NextRow(int last_row) {
  if (row_ >= last_row) return false;
  AlignRow(row_);
  row_ += 1;
  column_ = start_;
  return true;
}

bool Placement::PlaceUnicodeWord(PhraseWord& word, int last_row) {
  const bool new_row = word[0] == kTilde && layout_.FormatActive;
  const int visible = VisibleLength(word.view());
  const int room = RoomAt(start_);
  if (visible <= room || room < 1) {
    if (!new_row && visible <= RoomAt(column_)) {
      RemoveCodes(word, layout_.FormatActive, nullptr);
    } else {
      if (!NextRow(last_row)) return false;
      RemoveCodes(word, layout_.FormatActive, &row_alignment_[static_cast<std::size_t>(row_)]);
    }
    WriteWord(row_, word.view());
    return true;
  }
  // Wider than a row: broken, never cut. It starts where it stands, unless
  // its code asks for a row of its own.
  if (new_row) {
    if (!NextRow(last_row)) return false;
    RemoveCodes(word, layout_.FormatActive, &row_alignment_[static_cast<std::size_t>(row_)]);
  } else {
    RemoveCodes(word, layout_.FormatActive, nullptr);
  }
  return BreakWord(word.view(), last_row);
}

bool Placement::BreakWord(std::span<const Glyph> word, int last_row) {
  // Where the line-breaking rules let the word break: may_break_[i] before
  // position i. The blanks of an indentation stay with what follows them.
  std::size_t lead = 0;
  while (lead < word.size() && IsBlank(word[lead])) ++lead;
  may_break_.assign(word.size() + 1, false);
  may_break_[word.size()] = true;
  word_utf8_.clear();
  AppendUtf8(word_utf8_, word.subspan(lead));
  const platform::LineBreaksFn find = args_.line_breaks;
  if (find != nullptr && find(word_utf8_, break_offsets_)) {
    std::size_t offset = 0;
    std::size_t next = 0;  // into break_offsets_
    for (std::size_t i = lead; i < word.size() && next < break_offsets_.size(); ++i) {
      if (word[i].IsContinuation()) continue;
      while (next < break_offsets_.size() && break_offsets_[next] < offset) ++next;
      if (next < break_offsets_.size() && break_offsets_[next] == offset && i > lead) {
        may_break_[i] = true;
      }
      offset += word[i].Utf8().size();
    }
  }
  std::size_t from = 0;
  for (;;) {
    const int room = RoomAt(column_);
    const std::size_t most = from + static_cast<std::size_t>(std::max(room, 0));
    // The longest piece that ends where the rules allow a break.
    std::size_t to = std::min(most, word.size());
    while (to > from && !may_break_[to]) --to;
    if (to == from) {
      if (column_ != start_) {
        // Text stands on this row already: the rest starts the next.
        if (!NextRow(last_row)) return false;
        continue;
      }
      // Not even that on an empty row: between any two clusters, never
      // between the halves of a wide glyph, and always at least one.
      to = std::min(most, word.size());
      while (to > from + 1 && to < word.size() && word[to].IsContinuation()) --to;
      if (to == from) to = from + 1;
      while (to < word.size() && word[to].IsContinuation()) ++to;
    }
    WriteWord(row_, word.subspan(from, to - from));
    from = to;
    if (from >= word.size()) return true;
    if (!NextRow(last_row)) return false;
  }
}

void Placement::Run(std::span<const Glyph> phrase) {
  const bool tag_line_shown = args_.TagLineShown;
  const int first_row = border_on_ ? 2 : 1;
  int last_row = border_on_ ? block_.LineCount - 1 : kMaxBlockLines;
  if (tag_line_shown) last_row -= 1;
  last_row = std::min(last_row, kSigSlots);

  for (int row = first_row; row <= last_row; ++row) {
    BlankRange(row, block_.DividerColumn + 1, limit_);
    row_alignment_[static_cast<std::size_t>(row)] = layout_.Alignment;
  }

  bool too_large = false;
  std::size_t position = 1;  // P

  if (border_on_) {
    start_ = block_.DividerColumn + layout_.PhraseLeft - 1;
  } else {
    start_ = block_.DividerColumn + 1;
    for (int row = 1; row <= kMaxBlockLines; ++row) {
      Put(row, start_, row <= block_.MinLineCount ? divider_ : Glyph::Blank());
    }
  }

  const bool tag_line_taken_out = !border_on_ && tag_line_shown && block_.LineCount >= 1;
  if (tag_line_taken_out) {
    BlankLine(block_, block_.LineCount);
    block_.LineCount -= 1;
    if (block_.MinLineCount > 0) block_.MinLineCount -= 1;
  }

  int& row = row_;
  row = first_row;
  column_ = start_;
  if (first_row <= last_row) {
    for (;;) {
      PhraseWord& word = word_;
      NextWord(phrase, position, word);
      if (word.empty()) break;
      if (unicode_) {
        if (!PlaceUnicodeWord(word, last_row)) too_large = true;
        continue;
      }
      const bool fits = column_ + VisibleLength(word.view()) + 1 <= layout_.PhraseRight - 2;
      if (fits && (word[0] != kTilde || !layout_.FormatActive)) {
        RemoveCodes(word, layout_.FormatActive, nullptr);
        WriteWord(row, word.view());
      } else if (row >= last_row) {
        too_large = true;  // dropped; later words are still tried on this row
      } else {
        AlignRow(row);
        row += 1;
        column_ = start_;
        RemoveCodes(word, layout_.FormatActive, &row_alignment_[static_cast<std::size_t>(row)]);
        WriteWord(row, word.view());
      }
    }
    AlignRow(row);
  }

  if (!border_on_) {
    block_.LineCount = static_cast<uint8_t>(std::max<int>(block_.MinLineCount, row));
    if (tag_line_taken_out) AddTagLine(block_, record_, layout_.CharSet);
  }

  if (too_large) {
    if (args_.show_message) args_.show_message(kPhraseTooLargeMessage);
    args_.AutoMode = false;
  }
}

}  // namespace

void PlacePhraseGlyphs(const PlacementArgs& args, std::span<const Glyph> phrase) {
  Placement placement(args);
  if (args.layout.CharSet == config::kSevenBitSet) {
    // Once, on the whole phrase, before its words are split: a character
    // the map makes a blank parts words as a typed one does.
    placement.Run(SevenBitGlyphs(phrase, args.record));
    return;
  }
  placement.Run(phrase);
}

namespace {

// 1 for a printable ASCII character that no format code and no wrap can
// take away, 0 for any other byte.
constexpr std::array<uint8_t, 256> kCountedByBound = [] {
  std::array<uint8_t, 256> table{};
  for (int c = '!'; c < 0x7F; ++c) {
    table[static_cast<std::size_t>(c)] = c != '~' && c != '^' && !(c >= '0' && c <= '9');
  }
  return table;
}();

// How many bytes of piece kCountedByBound counts: sixteen at a time where
// the processor compares them at once, the matches summed in its lanes
// (a match is -1 there) without a count of bits, which the baseline
// processor lacks.
long CountedByBound(std::string_view piece) {
  long counted = 0;
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= piece.size()) {
    __m128i lanes = zero;
    // At most 255 matches a lane before the lanes are summed.
    for (int n = 0; n < 255 && i + 16 <= piece.size(); ++n, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(piece.data() + i));
      // As signed bytes, those of 0x80 and above are below '!' too.
      const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(' ')),
                                              _mm_cmplt_epi8(bytes, _mm_set1_epi8('~')));
      const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
      const __m128i left_out = _mm_or_si128(digit, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('^')));
      lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(left_out, printable));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    counted += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; i < piece.size(); ++i) counted += kCountedByBound[static_cast<uint8_t>(piece[i])];
  return counted;
}

}  // namespace

bool CertainlyTooLarge(const PlacementArgs& args, std::string_view phrase) {
  // Only within a border, whose rows are fixed, is a phrase told too large
  // for every glyph it cannot place.
  if (config::TextModeOf(args.record) != config::TextMode::kUnicode || args.record.BorderOn == 0) {
    return false;
  }
  const SigBlock& block = args.block;
  // The rows and the columns that Placement::Run gives the phrase.
  const int first_row = 2;
  int last_row = block.LineCount - 1;
  if (args.TagLineShown) last_row -= 1;
  last_row = std::min(last_row, kSigSlots);
  const int limit = block.LineWidth - 1;
  const int start = block.DividerColumn + args.layout.PhraseLeft - 1;
  // Without a row, or with less than two columns before the right margin,
  // the placement may place nothing and find nothing too large: no claim.
  const int margin = std::min<int>(args.layout.PhraseRight - 3, limit);
  if (last_row < first_row || margin < start + 1) return false;
  // Cells to the line's end: a glyph may pass the margin in the last column.
  const long cells = static_cast<long>(last_row - first_row + 1) * (limit - start + 1);
  // Counted in blocks, each looked at only once the cells could be full.
  long printable = 0;
  constexpr std::size_t kBlock = 32;
  for (std::size_t at = 0; at < phrase.size(); at += kBlock) {
    printable += CountedByBound(phrase.substr(at, kBlock));
    if (printable > cells) return true;
  }
  return false;
}

void PlacePhraseText(const PlacementArgs& args, std::string_view phrase) {
  const PhraseGlyphs glyphs = DecodePhrase(phrase, config::TextModeOf(args.record));
  PlacePhraseGlyphs(args, glyphs.view());
}

void PlacePhrase(const PlacementArgs& args, const phrases::TagPhraseList& list, uint16_t n) {
  // A number that names no phrase places none; the area is still composed.
  const std::string_view phrase =
      phrases::HasPhrase(list, n) ? phrases::ReadPhrase(list, n).view() : std::string_view();
  PlacePhraseText(args, phrase);
}

}  // namespace pelko::sig
