#include "sig/placement.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "base/glyph_row.h"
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
            config::BorderChar(args.record, args.layout.CharSet, config::role::kDivider))) {}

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
  void WriteWord(int row, const PhraseWord& word);
  void AlignRow(int row);

  const PlacementArgs& args_;
  SigBlock& block_;
  const config::ConfigRecord& record_;
  const Layout& layout_;
  const bool border_on_;
  const int limit_;  // the last position a phrase glyph may take
  const Glyph divider_;
  PhraseWord word_;  // the word in hand, kept to spare a fresh one per word
  std::array<uint8_t, kSigSlots + 1> row_alignment_{};  // by row, from 1
  int start_ = 0;                                       // L
  int column_ = 0;                                      // C
};

void Placement::WriteWord(int row, const PhraseWord& word) {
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
  const std::span<const Glyph> positions = word.view();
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

void Placement::Run(std::span<const Glyph> phrase) {
  const bool TagLineShown = args_.TagLineShown;
  const int first_row = border_on_ ? 2 : 1;
  int last_row = border_on_ ? block_.LineCount - 1 : kMaxBlockLines;
  if (TagLineShown) last_row -= 1;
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

  const bool tag_line_taken_out = !border_on_ && TagLineShown && block_.LineCount >= 1;
  if (tag_line_taken_out) {
    BlankLine(block_, block_.LineCount);
    block_.LineCount -= 1;
    if (block_.MinLineCount > 0) block_.MinLineCount -= 1;
  }

  int row = first_row;  // R
  column_ = start_;
  if (first_row <= last_row) {
    for (;;) {
      PhraseWord& word = word_;
      NextWord(phrase, position, word);
      if (word.empty()) break;
      const bool fits = column_ + VisibleLength(word.view()) + 1 <= layout_.PhraseRight - 2;
      if (fits && (word[0] != kTilde || !layout_.FormatActive)) {
        RemoveCodes(word, layout_.FormatActive, nullptr);
        WriteWord(row, word);
      } else if (row >= last_row) {
        too_large = true;  // dropped; later words are still tried on this row
      } else {
        AlignRow(row);
        row += 1;
        column_ = start_;
        RemoveCodes(word, layout_.FormatActive, &row_alignment_[static_cast<std::size_t>(row)]);
        WriteWord(row, word);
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
