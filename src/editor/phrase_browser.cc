/*
 * Keeps a scrolling window on the phrase list in step with two numbers: ListTop, the phrase in the
 * top row, and ListSpan, the count of rows below it. ClampListOnEntry has to fit both to the list
 * before anything is drawn. The list keys then change ListTop and either scroll the window by a
 * line or redraw it, but they leave the highlight row and the scroll bar to DrawHighlightRow and
 * DrawScrollBar. Browsing does not touch CurrentPhrase, which changes when a phrase is selected,
 * picked or added.
 */
#include "editor/phrase_browser.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "editor/main_screen_layout.h"
#include "phrases/recent_picks.h"

namespace pelko::editor {

namespace {

constexpr uint8_t kListLeft = 1;
constexpr uint8_t kListRight = 78;
constexpr uint8_t kBarColumn = 79;
constexpr screen::Rect kListWindow{kListLeft, kListTopRow, kListRight, kListBottomRow};
constexpr std::size_t kRowWidth = 78;

bool Unicode(const EditorState& state) {
  return state.mode() == config::TextMode::kUnicode;
}

// The bytes a row shows: PC mode its first 78 bytes; Unicode mode the whole
// phrase, which PutRow cuts at 78 columns.
std::string_view RowText(const EditorState& state, uint16_t number) {
  const std::string_view text = state.PhraseText(number);
  return Unicode(state) ? text : text.substr(0, kRowWidth);
}

// A row of the list from its left column: PC mode each byte its CP437
// glyph; Unicode mode the UTF-8 a phrase is placed by (a tab one blank, a
// wide glyph that would pass column 78 left out), padded to 78 columns.
void PutRow(EditorState& state, uint8_t colour, uint8_t row, std::string_view text) {
  if (!Unicode(state)) {
    state.screen.PutString(state.page, colour, kListLeft, row, text);
    return;
  }
  std::vector<Glyph> glyphs = DecodeTextLine(text, {.tabs = TabStops::kOneBlank,
                                                    .max_columns = kRowWidth,
                                                    .continuations = true,
                                                    .rules = state.screen.display().Widths()});
  glyphs.resize(kRowWidth, Glyph::Blank());
  state.screen.PutGlyphs(state.page, colour, kListLeft, row, glyphs);
}

void PutPhraseRow(EditorState& state, uint16_t number, uint8_t row) {
  PutRow(state, state.record.PhraseColor, row, RowText(state, number));
}

}  // namespace

void ClampListOnEntry(EditorState& state) {
  uint16_t count = state.PhraseCount();
  if (count == 0) {
    state.ListSpan = 0;
    state.ListTop = 0;
    return;
  }
  // The span is cut before the top, whose limit depends on it. With 3 phrases, a span of 7 and a
  // top of 3, the span becomes 2 and the top 3 - 2 = 1, so the three phrases fill rows 14 to 16.
  if (count - 1 < state.ListSpan) state.ListSpan = count - 1;
  if (count - state.ListSpan < state.ListTop) state.ListTop = count - state.ListSpan;
  // A record never written back by the editor holds 0, and a shrunken phrase
  // file can leave a number past its end: neither may be placed or shown.
  if (state.ListTop == 0) state.ListTop = 1;
  state.CurrentPhrase = std::clamp<uint16_t>(state.CurrentPhrase, 1, count);
}

void DrawPhraseList(EditorState& state) {
  // A scroll by 0 lines clears the whole window, so rows past the end of the list stay blank.
  state.screen.ScrollUp(0, state.record.PhraseColor, kListWindow);
  uint16_t count = state.PhraseCount();
  for (uint16_t i = 0; i <= state.ListSpan; ++i) {
    // Counted in 32 bits so that a top near 65535 cannot wrap round to a low phrase number.
    // Numbers past the end do occur, since ListDown can bring the last phrase up to the top row.
    uint32_t number = uint32_t{state.ListTop} + i;
    if (number == 0 || number > count) continue;
    PutPhraseRow(state, static_cast<uint16_t>(number), static_cast<uint8_t>(kListTopRow + i));
  }
}

void DrawHighlightRow(EditorState& state) {
  uint8_t colour = state.record.SelectColor;
  if (state.ListTop == 0 || state.ListTop > state.PhraseCount()) {
    state.highlight_text.assign(kRowWidth, ' ');
    colour = state.record.PhraseColor;  // nothing to select: the area stays empty
  } else {
    // Kept because ListUp needs this text again to repaint the row in PhraseColor. Unicode text is
    // not padded here: PutRow pads it by columns, which bytes would not measure.
    state.highlight_text.assign(RowText(state, state.ListTop));
    if (!Unicode(state)) state.highlight_text.resize(kRowWidth, ' ');
  }
  PutRow(state, colour, kListTopRow, state.highlight_text);
}

void DrawScrollBar(EditorState& state) {
  uint8_t colour = state.record.PhraseColor;
  state.screen.FillColumn(state.page, static_cast<uint16_t>(colour << 8 | 0xB0), kBarColumn,
                          kListTopRow, kListBottomRow);
  uint16_t count = state.PhraseCount();
  if (count == 0) return;
  // Gives 0 to 7, one for each of the eight rows, as long as ListTop is at most count: phrase 50
  // of 100 gives 350 / 100 = 3, row 17, and phrase 100 gives 7, row 21.
  uint32_t offset = 7u * state.ListTop / count;
  state.screen.PutCell(state.page, colour, kBarColumn, static_cast<uint8_t>(kListTopRow + offset),
                       0xDB);
}

void DrawScrollArrows(EditorState& state) {
  state.screen.PutCell(state.page, state.ArrowColor, kBarColumn, 13, 0x18);
  state.screen.PutCell(state.page, state.ArrowColor, kBarColumn, 22, 0x19);
}

bool ListUp(EditorState& state) {
  if (state.ListTop <= 1) return false;
  --state.ListTop;
  uint8_t colour = state.record.PhraseColor;
  // The old highlight row is repainted as an ordinary one before the scroll carries it down to row
  // 15. Row 14 is then blank until DrawHighlightRow fills it.
  PutRow(state, colour, kListTopRow, state.highlight_text);
  state.screen.ScrollDown(1, colour, kListWindow);
  return true;
}

bool ListDown(EditorState& state) {
  uint16_t count = state.PhraseCount();
  if (state.ListTop >= count) return false;
  state.screen.ScrollUp(1, state.record.PhraseColor, kListWindow);
  ++state.ListTop;
  // The scroll frees the bottom row, and a phrase goes there if one is left: with a span of 7,
  // moving the top from 5 to 6 brings in phrase 13. Near the end the row stays blank.
  if (state.ListTop + state.ListSpan <= count) {
    PutPhraseRow(state, static_cast<uint16_t>(state.ListTop + state.ListSpan),
                 static_cast<uint8_t>(kListTopRow + state.ListSpan));
  }
  return true;
}

bool ListPageUp(EditorState& state) {
  if (state.PhraseCount() == 0) return false;
  // Moves by the full window, ListSpan + 1: with a span of 7, top 20 goes to 12. The test comes
  // first because the subtraction would otherwise reach 0 or wrap below it; a top of 8 goes to 1.
  if (state.ListTop <= state.ListSpan + 1) {
    state.ListTop = 1;
  } else {
    state.ListTop = static_cast<uint16_t>(state.ListTop - (state.ListSpan + 1));
  }
  DrawPhraseList(state);
  return true;
}

bool ListPageDown(EditorState& state) {
  uint16_t count = state.PhraseCount();
  if (count == 0) return false;
  if (state.ListTop < count - state.ListSpan) {
    // One less than a full window, so the phrase from the bottom row becomes the new top: with a
    // span of 7, top 1 goes to 8.
    state.ListTop = static_cast<uint16_t>(state.ListTop + state.ListSpan);
  } else {
    state.ListTop = static_cast<uint16_t>(count - state.ListSpan);
  }
  DrawPhraseList(state);
  return true;
}

bool ListHome(EditorState& state) {
  if (state.PhraseCount() == 0) return false;
  state.ListTop = 1;
  DrawPhraseList(state);
  return true;
}

bool ListEnd(EditorState& state) {
  uint16_t count = state.PhraseCount();
  if (count == 0) return false;
  // The last full window: 20 phrases and a span of 7 give top 13, with phrase 20 in the bottom
  // row.
  state.ListTop = static_cast<uint16_t>(count - state.ListSpan);
  DrawPhraseList(state);
  return true;
}

bool SelectPhrase(EditorState& state) {
  if (state.ListTop == 0 || state.ListTop > state.PhraseCount()) return false;
  state.CurrentPhrase = state.ListTop;
  return true;
}

// Must run after the phrase is appended, since the new count is taken as its number. The second
// scroll leaves a blank top row in SelectColor; the text itself is not drawn here.
void AfterAddPhrase(EditorState& state) {
  state.ListTop = state.PhraseCount();
  state.CurrentPhrase = state.ListTop;
  state.screen.ScrollUp(0, state.record.PhraseColor, kListWindow);
  state.screen.ScrollDown(1, state.record.SelectColor, kListWindow);
}

void ShowAtTop(EditorState& state, uint16_t number) {
  state.ListTop = number;
  DrawPhraseList(state);
}

bool PickRandomPhrase(EditorState& state) {
  uint16_t count = state.PhraseCount();
  if (count == 0 || !state.random) return false;
  // The pick is made before it is remembered, so that it is weighed against earlier picks alone.
  // ListTop is left as it is, so the list does not move to the phrase picked.
  state.CurrentPhrase = phrases::PickUnrepeated(state.phrases, state.recent_picks, state.random);
  phrases::RememberPick(state.recent_picks, state.PhraseText(state.CurrentPhrase), count);
  return true;
}

}  // namespace pelko::editor
