#include "screen/line_editor.h"

#include <algorithm>

#include "screen/keys.h"

namespace pelko::screen {

namespace {

constexpr uint8_t kMarkMask = 0x7F;
constexpr std::size_t kMaxLength = 255;

// A field's geometry: character k sits at column L + k mod W of row T + k div W.
struct Field {
  int left;
  int top;
  int bottom;
  int width;

  int ColumnOf(std::size_t pos) const { return left + static_cast<int>(pos) % width; }
  int RowOf(std::size_t pos) const { return top + static_cast<int>(pos) / width; }
};

// Writes one character of the text at its cell. Rows past the page hold
// nothing, so characters that would fall there are not written at all (an
// 8-bit row would otherwise come round onto the top of the page).
void PutFieldCell(Screen& screen, const Field& field, uint8_t page, uint8_t attribute,
                  std::size_t pos, uint8_t character) {
  int row = field.RowOf(pos);
  if (row >= kRows) return;
  screen.PutCell(page, attribute, static_cast<uint8_t>(field.ColumnOf(pos)),
                 static_cast<uint8_t>(row), character);
}

}  // namespace

void ToggleCursorMark(Screen& screen, uint8_t page) {
  if (!screen.MarkCursor) return;
  Display& display = screen.display();
  Cell cell = display.ReadCharAttr(page);
  display.WriteCharAttr(page, cell.character, cell.attribute ^ kMarkMask, 1);
}

void EditLine(Screen& screen, ShortString<255>& text, uint8_t page, Rect area, uint8_t attribute) {
  const auto [L, T, R, B] = area;
  // The programs always open fields at least one column wide; a narrower one
  // is edited as one column wide rather than dividing by zero.
  const Field field{L, T, B, std::max(1, R - L)};
  ShortString<255> working = text;

  for (std::size_t k = 0; k < working.size(); ++k) {
    PutFieldCell(screen, field, page, attribute, k, working[k]);
  }
  screen.SetCursorShape(NormalCursor);

  std::size_t pos = 0;
  bool marked = false;
  auto unmark = [&] {
    if (marked) ToggleCursorMark(screen, page);
    marked = false;
  };
  for (;;) {
    // The cursor cell; behind a full field or text it may lie below the page,
    // where the display keeps the cursor but shows nothing.
    uint8_t cursor_row = static_cast<uint8_t>(std::min(field.RowOf(pos), 255));
    screen.SetCursor(page, static_cast<uint8_t>(field.ColumnOf(pos)), cursor_row);
    if (!marked) {
      ToggleCursorMark(screen, page);
      marked = true;
    }

    uint16_t key = screen.ReadKeyCode();
    uint8_t character = CharOf(key);
    if (character == 13) break;
    if (character == 27) {
      working = text;
      break;
    }
    if (character == 0) {
      std::size_t to = pos;
      switch (ScanOf(key)) {
        case scan::kLeft:
          if (pos > 0) to = pos - 1;
          break;
        case scan::kRight:
          if (pos < working.size()) to = pos + 1;
          break;
        case scan::kHome:
          to = 0;
          break;
        case scan::kEnd:
          to = working.size();
          break;
        default:
          break;
      }
      if (to != pos) {
        unmark();
        pos = to;
      }
      continue;
    }
    if (character == 8) {
      // Backspace works wherever the cursor stands behind the last character,
      // also when the field is full or the text at 255 characters and typing
      // is refused there: it is the one way to shorten such a text.
      if (pos == working.size() && pos > 0) {
        unmark();
        working.SetLength(working.size() - 1);
        --pos;
        PutFieldCell(screen, field, page, attribute, pos, ' ');
      }
      continue;
    }
    // Typing guard: room in the string and the cursor inside the field.
    if (pos >= kMaxLength || field.RowOf(pos) > field.bottom) continue;
    if (pos < working.size()) {
      working[pos] = character;
    } else {
      working.Append(character);
    }
    PutFieldCell(screen, field, page, attribute, pos, character);  // overwrites the mark
    marked = false;
    ++pos;
  }

  text = working;
  screen.SetCursorShape(HiddenCursor);
}

void PromptBox(Screen& screen, PromptState& state, ShortString<255>& text, uint8_t page, Rect box,
               uint8_t attribute, std::string_view prompt) {
  const auto [left, top, right, bottom] = box;
  const uint8_t save_right = static_cast<uint8_t>(right + 1);
  const uint8_t save_bottom = static_cast<uint8_t>(bottom + 1);
  screen.SaveRect(page, Rect{left, top, save_right, save_bottom}, state.image);
  screen.DrawShadow(page, box);
  screen.DrawBox(page, box, attribute);
  ShortString<255> title(" ");
  title.Append(prompt);
  title.Append(' ');
  screen.PutString(page, attribute, static_cast<uint8_t>(left + 1), top, title);
  EditLine(screen, text, page,
           Rect{static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + 1),
                static_cast<uint8_t>(right - 1), static_cast<uint8_t>(bottom - 1)},
           attribute);
  screen.RestoreRect(page, Rect{left, top, save_right, save_bottom}, state.image);
}

}  // namespace pelko::screen
