// The prompt window and its line editor: one text of glyphs edited in a field
// of a page, wrapping over the field's rows (a wide glyph that would straddle
// a row's end goes to the next row); overwrite-only typing, Backspace only at
// the end, Enter accepts, Esc gives the text back. Moves, typing and Backspace
// act on whole glyphs; the cursor stands on a glyph's first column. A typed
// combining mark joins the glyph typed before it (NFC).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/glyph.h"
#include "base/short_string.h"
#include "screen/display.h"
#include "screen/rect.h"
#include "screen/screen.h"

namespace pelko::screen {

// How the caller stores a field's text, which decides its size in bytes.
enum class FieldEncoding {
  kCp437,  // one byte a glyph
  kUtf8,   // each glyph's UTF-8
};

// The caller's rule for a field: which glyphs it takes and how many bytes
// its text may have.
struct FieldRule {
  std::function<bool(const Glyph&)> accepts;
  std::size_t capacity_bytes = 255;
  FieldEncoding encoding = FieldEncoding::kCp437;

  std::size_t BytesOf(const Glyph& g) const {
    return encoding == FieldEncoding::kCp437 ? 1 : g.Utf8().size();
  }
  // Glyphs CP437 holds, one byte each, but the glyphs of the bytes that end
  // a line or a file (10, 13, 26): typed, they would break the file or the
  // reply that the text goes to.
  static FieldRule Cp437(std::size_t capacity = 255);
  // Any glyph but a control character, stored as UTF-8.
  static FieldRule Utf8(std::size_t capacity_bytes);
};

// A field's stored bytes as the editor's glyphs: one CP437 glyph a byte, or
// UTF-8 (a byte that is not part of valid UTF-8 as its CP437 character).
std::vector<Glyph> FieldGlyphs(FieldEncoding encoding, std::string_view stored);
// The glyphs back as the bytes to store: a text whose glyphs are those of
// before stays byte for byte as it was (invalid bytes, a text not in NFC);
// else CP437 bytes (a glyph left as it came keeps its byte, one CP437 lacks
// is '?') or UTF-8. Glyphs are kept whole while they fit capacity_bytes.
std::string FieldBytes(const FieldRule& rule, std::span<const Glyph> glyphs,
                       std::string_view before);

// What the prompt window keeps between calls: the image of what it covers,
// made at the first prompt (a run without one needs none). Prompt windows are
// never nested, so one state serves a program.
struct PromptState {
  std::unique_ptr<ScreenImage> image;
};

// Where a prompt window opens, its colour and the prompt on its top line.
struct PromptWindow {
  uint8_t page = 0;
  Rect box{};
  uint8_t attribute = 0;
  std::string_view prompt{};
};

// How an edit ended.
enum class LineEnd {
  kEnter,  // Enter took the text
  // Enter took a text that had refused a typed glyph (the field or the
  // text full) since the cursor last moved or Backspace last took one off:
  // the end of what was typed, a paste's, is not in it. A name cut so names
  // another file; a caller of file names keeps the old one then.
  kEnterCut,
  kEsc,  // Esc gave the text back as it came in
};

// Opens a framed, shadowed window over the box with the prompt on its top
// line, edits text in its inside, and restores what the window covered.
// After Esc text is as it came in. The text holds glyphs, no continuations.
LineEnd PromptBox(Screen& screen, PromptState& state, const PromptWindow& window,
                  std::vector<Glyph>& text, const FieldRule& rule);
// Stored bytes edited under the rule (FieldGlyphs, then FieldBytes).
LineEnd PromptBox(Screen& screen, PromptState& state, const PromptWindow& window,
                  std::string& stored, const FieldRule& rule);
// A text of CP437 bytes, taking what CP437 holds, up to 255 characters.
LineEnd PromptBox(Screen& screen, PromptState& state, const PromptWindow& window,
                  ShortString<255>& text);

// The editor alone, over the field (left, top) to (right, bottom) of area;
// column right is never written.
LineEnd EditLine(Screen& screen, std::vector<Glyph>& text, const FieldRule& rule, uint8_t page,
                 Rect area, uint8_t attribute);
LineEnd EditLine(Screen& screen, ShortString<255>& text, uint8_t page, Rect area,
                 uint8_t attribute);

// With MarkCursor on, inverts the colours of the cell under the page's cursor
// (attribute exclusive-or 0x7F) through the per-cell services; else nothing.
void ToggleCursorMark(Screen& screen, uint8_t page);

}  // namespace pelko::screen
