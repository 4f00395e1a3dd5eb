/*
 * Changes the layout of the sig block in the shared EditorState and shows it on the ruler and the
 * status row. A margin command wipes its old marker, moves the margin and leaves the new marker to
 * DrawMarginMarkers. RaiseBorder and LowerBorder shift the block's lines in place, while
 * ToggleBorder builds the block again from the sig file. The indicators show the state at the time
 * of the call, so they need drawing again after a change.
 */
#include "editor/layout_commands.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/attribute.h"
#include "editor/main_screen_layout.h"
#include "sig/char_set.h"
#include "sig/sig_block.h"

namespace pelko::editor {

namespace {

constexpr uint8_t kRulerLine = 0xC4;
constexpr uint8_t kMarker = 0x1F;

// Both marker columns are worked out from the current margins, so a marker must be wiped before
// its margin changes; afterwards its old column is lost.
int LeftMarkerColumn(const EditorState& state) {
  return state.block.DividerColumn + state.layout.PhraseLeft;
}
int RightMarkerColumn(const EditorState& state) {
  return state.layout.PhraseRight - 2;
}

// A marker column outside the row would land on another row of the page.
void PutRulerCell(EditorState& state, int column, uint8_t character) {
  if (column < 0 || column >= screen::kColumns) return;
  state.screen.PutCell(state.page, state.record.FrameColor, static_cast<uint8_t>(column), kRulerRow,
                       character);
}

bool BorderOn(const EditorState& state) {
  return state.record.BorderOn != 0;
}

// The number of the bottom border line: the last line, or the one above the
// tag-line.
int BottomBorderLine(const EditorState& state) {
  return state.block.LineCount - (state.TagLineShown ? 1 : 0);
}

}  // namespace

void DrawFormatAndCharSetIndicators(EditorState& state) {
  uint8_t colour = state.record.StatusColor;
  state.screen.PutString(state.page, colour, 59, kStatusRow,
                         state.layout.FormatActive ? "Tag-Phrase Format" : "                 ");
  state.screen.PutString(state.page, colour, 20, kStatusRow,
                         state.layout.CharSet == 0 ? "Extended" : " 7-Bits ");
}

void DrawAlignmentIndicator(EditorState& state) {
  // The texts are padded to six characters so that each covers the one before it.
  std::string_view text = state.layout.Alignment == 0   ? "Left  "
                          : state.layout.Alignment == 1 ? "Center"
                                                        : "Right ";
  state.screen.PutString(state.page, state.record.StatusColor, 50, kStatusRow, text);
}

void DrawLineCountIndicator(EditorState& state) {
  constexpr uint8_t kColumn = 33;
  constexpr std::size_t kWidth = 10;
  const int lines = state.block.LineCount;
  std::string text = std::to_string(lines) + (lines == 1 ? " line" : " lines");
  const bool long_block = lines > kNewsLines;
  if (long_block) text += '!';
  const uint8_t colour = state.record.StatusColor;
  // Swapping the two halves of the attribute exchanges text and background colour: 0x1F becomes
  // 0xF1.
  state.screen.PutString(state.page, long_block ? ExchangeNibbles(colour) : colour, kColumn,
                         kStatusRow, text);
  // Clears what a longer text left behind, in the plain colour. "5 lines!" fills columns 33 to 40,
  // and two blanks follow.
  state.screen.PutString(state.page, colour, static_cast<uint8_t>(kColumn + text.size()),
                         kStatusRow, std::string(kWidth - text.size(), ' '));
}

void DrawMarginMarkers(EditorState& state) {
  PutRulerCell(state, LeftMarkerColumn(state), kMarker);
  PutRulerCell(state, RightMarkerColumn(state), kMarker);
}

bool MoveRightMarginLeft(EditorState& state) {
  // With DividerColumn 10 and PhraseLeft 3 the right margin stops at 14. MoveLeftMarginRight keeps
  // the same distance from the other side.
  if (state.layout.PhraseRight <= state.block.DividerColumn + state.layout.PhraseLeft + 1)
    return false;
  PutRulerCell(state, RightMarkerColumn(state), kRulerLine);
  --state.layout.PhraseRight;
  return true;
}

bool MoveRightMarginRight(EditorState& state) {
  // Without the border, the margin may go two columns further: a LineWidth of 60 gives 62.
  int limit = state.block.LineWidth + (BorderOn(state) ? 0 : 2);
  // PhraseRight is 8 bits: past 255 it would wrap round to 0.
  limit = std::min(limit, 255);
  if (state.layout.PhraseRight >= limit) return false;
  PutRulerCell(state, RightMarkerColumn(state), kRulerLine);
  ++state.layout.PhraseRight;
  return true;
}

bool MoveLeftMarginLeft(EditorState& state) {
  // Keeps the left marker at least two columns to the right of DividerColumn.
  if (state.layout.PhraseLeft <= 2) return false;
  PutRulerCell(state, LeftMarkerColumn(state), kRulerLine);
  --state.layout.PhraseLeft;
  return true;
}

bool MoveLeftMarginRight(EditorState& state) {
  if (state.block.DividerColumn + state.layout.PhraseLeft + 1 >= state.layout.PhraseRight)
    return false;
  PutRulerCell(state, LeftMarkerColumn(state), kRulerLine);
  ++state.layout.PhraseLeft;
  return true;
}

bool RaiseBorder(EditorState& state) {
  if (!BorderOn(state) || state.block.LineCount >= sig::kMaxBlockLines) return false;
  int n = BottomBorderLine(state);
  if (n < 1) return false;
  // Runs from the end backwards, since going forwards would copy line n over all the lines after
  // it.
  for (int i = sig::kMaxBlockLines; i > n; --i) state.block.Line(i) = state.block.Line(i - 1);
  sig::SigLine& line = state.block.Line(n);
  int width = state.block.LineWidth;
  int divider = state.block.DividerColumn;
  // Line n still holds the old bottom border. p counts columns from 1 and Put from 0; the edges
  // and the divider are set below.
  for (int p = 2; p <= width - 1; ++p) {
    if (p != divider) line.Put(static_cast<std::size_t>(p - 1), Glyph::Blank());
  }
  uint8_t set = state.layout.CharSet;
  auto role = [&](int k) { return Cp437TextGlyph(config::BorderChar(state.record, set, k)); };
  line.Put(0, role(config::role::kLeftEdge));
  if (divider >= 1 && divider <= width) {
    line.Put(static_cast<std::size_t>(divider - 1), role(config::role::kDivider));
  }
  if (width >= 1) line.Put(static_cast<std::size_t>(width - 1), role(config::role::kRightEdge));
  ++state.block.LineCount;
  return true;
}

bool LowerBorder(EditorState& state) {
  if (!BorderOn(state) || state.block.LineCount <= state.block.MinLineCount) return false;
  int n = BottomBorderLine(state);
  if (n < 2) return false;
  for (int i = n; i <= 11; ++i) state.block.Line(i - 1) = state.block.Line(i);
  // LineCount still names the line that drops out, so it is blanked before the count goes down.
  sig::SigLine& gone = state.block.Line(state.block.LineCount);
  for (int p = 0; p < state.block.LineWidth; ++p)
    gone[static_cast<std::size_t>(p)] = Glyph::Blank();
  --state.block.LineCount;
  return true;
}

bool ToggleBorder(EditorState& state) {
  // The marker's column depends on DividerColumn, which belongs to the block about to be rebuilt,
  // so the marker is wiped first.
  PutRulerCell(state, LeftMarkerColumn(state), kRulerLine);
  // Turns 0 into 255 and back; the cast drops the upper bits of the int that ~ yields.
  state.record.BorderOn = static_cast<uint8_t>(~state.record.BorderOn);
  // TagLineOn itself is left alone, which is how the tag-line returns with the border.
  state.TagLineShown = state.record.BorderOn != 0 && state.record.TagLineOn != 0;
  // Clears the lines beyond LineCount too, so that no old text turns up when the block grows.
  for (int i = 1; i <= sig::kMaxBlockLines; ++i) {
    sig::SigLine& line = state.block.Line(i);
    line.SetLength(state.block.LineWidth);
    for (int p = 0; p < state.block.LineWidth; ++p)
      line[static_cast<std::size_t>(p)] = Glyph::Blank();
  }
  // The block afresh from the sig file in use. One that cannot be read now
  // gives the empty sig, as at the start, which told of it then: a toggle
  // of the border is no place to stop for a message.
  sig::LoadSig(state.block, state.SigFileToOpen(), state.mode()).IgnoreError();
  sig::RebuildSigBlock(state.block, state.record, state.layout.CharSet, state.TagLineShown);
  return true;
}

bool ToggleCharSet(EditorState& state) {
  state.layout.CharSet = state.layout.CharSet == 0 ? config::kSevenBitSet : config::kExtendedSet;
  if (BorderOn(state)) {
    sig::RedrawBorderSet(state.block, state.record, state.layout.CharSet, state.TagLineShown,
                         ShowMessageFor(state));
  }
  return true;
}

bool CycleAlignment(EditorState& state) {
  // Goes 0, 1, 2 and back to 0.
  state.layout.Alignment = static_cast<uint8_t>((state.layout.Alignment + 1) % 3);
  return true;
}

bool ToggleFormat(EditorState& state) {
  state.layout.FormatActive = !state.layout.FormatActive;
  return true;
}

void AfterLoadSig(EditorState& state) {
  // One word holds the whole cell, attribute in the high byte and character in the low: FrameColor
  // 0x1F gives 0x1FC4. The full stretch is filled because the old marker columns can no longer be
  // worked out once a new sig is in the block.
  state.screen.FillRow(state.page, static_cast<uint16_t>(state.record.FrameColor << 8 | kRulerLine),
                       1, 78, kRulerRow);
  state.layout.PhraseRight = state.block.LineWidth;
}

}  // namespace pelko::editor
