// The line editor on any UTF-8: a glyph field of any geometry, rule and path,
// its starting text and the typed characters from the input. After the edit
// every row of the page keeps each wide glyph whole, the text holds only
// glyphs the rule takes, and a text that started within the capacity stays
// within it.
//
// Input: byte 0 flags:
//   bit 0  UTF-8 field (else CP437)
//   bit 1  DirectVideo
//   bit 2  MarkCursor
//   bit 3  through PromptBox (else EditLine alone)
// bytes 1-4 the field's left, top, right and bottom (each taken modulo the
// page), byte 5 the capacity in bytes, then sections (see fuzz_input.h): the
// starting text, and what is typed. Typed text is read as UTF-8 code point
// by code point (a bad byte as U+FFFD); the control characters 0x01-0x07
// stand for Left, Right, Home, End, Backspace, Esc and Enter, every other
// code point is typed as a terminal delivers it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/glyph_text.h"
#include "fuzz_input.h"
#include "screen/headless_display.h"
#include "screen/keys.h"
#include "screen/line_editor.h"

namespace {

using namespace pelko;

void Check(bool ok) {
  if (!ok) std::abort();
}

void PushTyped(screen::HeadlessDisplay& display, const std::string& typed) {
  namespace key = screen::key;
  const uint16_t named[] = {key::kLeft,      key::kRight, key::kHome, key::kEnd,
                            key::kBackspace, key::kEsc,   key::kEnter};
  std::size_t keys = 0;
  for (const Glyph& g : SplitGlyphs(typed)) {
    if (++keys > fuzz::kMaxKeys) break;
    const char32_t u = g.CodePoint();
    if (u >= 1 && u <= 7) {
      display.PushKey(named[u - 1]);
    } else {
      // A cluster is typed code point by code point, as a terminal sends it.
      display.PushTyped(g.Utf8());
    }
  }
  display.PushKey(key::kEnter);
}

// Every continuation follows a wide glyph of its row, and every wide glyph
// has its continuation.
void CheckRowsWhole(const screen::VideoModel& model) {
  for (uint8_t page = 0; page < screen::kPages; ++page) {
    for (int row = 0; row < screen::kRows; ++row) {
      for (int column = 0; column < screen::kColumns; ++column) {
        const Glyph& g = model.CellAt(page, column, row).glyph;
        const Glyph& next = model.CellAt(page, column + 1, row).glyph;
        if (g.IsContinuation()) {
          Check(column > 0 && model.CellAt(page, column - 1, row).glyph.IsWide());
        }
        if (g.IsWide()) Check(column + 1 < screen::kColumns && next.IsContinuation());
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t flags = input.Byte();
  const auto left = static_cast<uint8_t>(input.Byte() % screen::kColumns);
  const auto top = static_cast<uint8_t>(input.Byte() % screen::kRows);
  const auto right = static_cast<uint8_t>(input.Byte() % screen::kColumns);
  const auto bottom = static_cast<uint8_t>(input.Byte() % screen::kRows);
  const std::size_t capacity = input.Byte();
  const std::string start = input.Section();
  const std::string typed = input.Section();

  const screen::FieldRule rule =
      (flags & 1) != 0 ? screen::FieldRule::Utf8(capacity) : screen::FieldRule::Cp437(capacity);
  screen::HeadlessDisplay display;
  screen::Screen screen(display);
  screen.DirectVideo = (flags & 2) != 0;
  screen.MarkCursor = (flags & 4) != 0;
  PushTyped(display, typed);

  std::vector<Glyph> text = SplitGlyphs(start);
  if (text.size() > 255) text.resize(255);
  std::size_t start_bytes = 0;
  for (const Glyph& g : text) start_bytes += rule.BytesOf(g);
  const std::vector<Glyph> before = text;
  try {
    if ((flags & 8) != 0) {
      screen::PromptState state;
      const screen::PromptWindow window{
          .box = screen::Rect{left, top, right, bottom}, .attribute = 0x1F, .prompt = "Fuzz"};
      screen::PromptBox(screen, state, window, text, rule);
    } else {
      screen::EditLine(screen, text, rule, 0, screen::Rect{left, top, right, bottom}, 0x1F);
    }
  } catch (const screen::KeysExhausted&) {
    return 0;  // the editor had no Enter left to take: nothing to check
  }

  CheckRowsWhole(display);
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    bytes += rule.BytesOf(text[k]);
    // What the user typed the rule took; the rest came in with the text.
    if (k >= before.size() || !(before[k] == text[k])) Check(rule.accepts(text[k]));
    Check(!text[k].IsContinuation());
  }
  if (start_bytes <= capacity) Check(bytes <= capacity);
  return 0;
}
