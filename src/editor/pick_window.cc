/*
 * Runs a modal list: PickEntry saves what lies under the box and its shadow, then loops, redrawing
 * the visible rows through DrawEntry, reading a key and letting Move change the position, until
 * Enter or Esc ends the loop. Both ways out restore the saved rectangle. The pop-up image is
 * shared state, so nothing may overwrite it between the save and the restore.
 */
#include "editor/pick_window.h"

#include <algorithm>
#include <vector>

#include "base/attribute.h"
#include "base/text_lines.h"
#include "screen/keys.h"

namespace pelko::editor {

namespace {

constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 78;
constexpr uint8_t kTop = 4;
// An entry fills the box's inside, columns 2-77, its text one blank in.
constexpr uint8_t kEntryColumn = 2;
constexpr std::size_t kEntryWidth = 76;
constexpr std::size_t kTextWidth = kEntryWidth - 2;

// Both modes pad to kEntryWidth, so the highlight spans the whole row and a shorter text wipes out
// the longer one drawn there before.
void DrawEntry(EditorState& state, uint8_t attribute, uint8_t row, std::string_view text) {
  if (state.mode() == config::TextMode::kPc) {
    std::string shown(" ");
    shown += text.substr(0, kTextWidth);
    shown.resize(kEntryWidth, ' ');
    state.screen.PutString(state.page, attribute, kEntryColumn, row, shown);
    return;
  }
  std::vector<Glyph> shown{Glyph::Blank()};
  AppendTextLineGlyphs(shown, text,
                       {.tabs = TabStops::kOneBlank,
                        .max_columns = kTextWidth,
                        .continuations = true,
                        .rules = state.screen.display().Widths()});
  shown.resize(kEntryWidth, Glyph::Blank());
  state.screen.PutGlyphs(state.page, attribute, kEntryColumn, row, shown);
}

// Which entry is highlighted and which one the top row shows.
struct PickPosition {
  std::size_t current = 0;
  std::size_t first = 0;
};

// Moves by a key's scan code; the top row follows so that the highlight
// stays in view.
void Move(PickPosition& at, uint8_t scan, std::size_t count, std::size_t rows) {
  // Needs count of at least 1, or the subtraction wraps; PickEntry returns early for an empty
  // list.
  const std::size_t last = count - 1;
  switch (scan) {
    case screen::scan::kUp:
      if (at.current > 0) --at.current;
      break;
    case screen::scan::kDown:
      if (at.current < last) ++at.current;
      break;
    case screen::scan::kPgUp:
      // The inner minimum stops the unsigned indexes at 0: with 15 rows, current goes from 20 to
      // 5, then to 0.
      at.current -= std::min(at.current, rows);
      at.first -= std::min(at.first, rows);
      break;
    case screen::scan::kPgDn:
      at.current = std::min(last, at.current + rows);
      // Keeps the last page full: with 40 entries and 15 rows, first goes from 20 to 25, not 35.
      // The subtraction cannot wrap, since rows never exceeds count.
      at.first = std::min(count - rows, at.first + rows);
      break;
    case screen::scan::kHome:
      at.current = 0;
      break;
    case screen::scan::kEnd:
      at.current = last;
      break;
    default:
      return;
  }
  // The single steps, Home and End change only current, so first is pulled after it here: End
  // among 40 entries with 15 rows gives current 39 and first 25.
  if (at.current < at.first) at.first = at.current;
  if (at.current >= at.first + rows) at.first = at.current - rows + 1;
}

}  // namespace

std::optional<std::size_t> PickEntry(EditorState& state, std::string_view title,
                                     std::span<const std::string> entries) {
  if (entries.empty()) return std::nullopt;
  screen::Screen& screen = state.screen;
  const uint8_t page = state.page;
  const uint8_t colour = state.record.PromptColor;
  const uint8_t highlight = ExchangeNibbles(colour);
  const std::size_t rows = std::min(entries.size(), kPickRows);
  const screen::Rect box{kLeft, kTop, kRight, static_cast<uint8_t>(kTop + rows + 1)};
  // The box and its shadow.
  const screen::Rect covered{kLeft, kTop, static_cast<uint8_t>(kRight + 1),
                             static_cast<uint8_t>(box.bottom + 1)};
  screen.SaveRect(page, covered, state.popup_image.image());
  screen.DrawBox(page, box, colour);
  screen.DrawShadow(page, box);
  screen.PutString(page, colour, kLeft + 1, kTop, " " + std::string(title) + " ");

  PickPosition at;
  std::optional<std::size_t> taken;
  for (;;) {
    for (std::size_t i = 0; i < rows; ++i) {
      const std::size_t n = at.first + i;
      DrawEntry(state, n == at.current ? highlight : colour, static_cast<uint8_t>(kTop + 1 + i),
                entries[n]);
    }
    const uint8_t code = ReadKey(screen, state.keys);
    if (screen::IsEnterKey(state.keys.key)) {
      taken = at.current;
      break;
    }
    if (screen::IsEscKey(state.keys.key)) break;
    // A zero code means that a scan code follows; it is read in the same round, or the next one
    // would take it for a key of its own.
    if (code == 0) Move(at, ReadKey(screen, state.keys), entries.size(), rows);
  }
  screen.RestoreRect(page, covered, state.popup_image.image());
  return taken;
}

}  // namespace pelko::editor
