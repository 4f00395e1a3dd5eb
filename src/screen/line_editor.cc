#include "screen/line_editor.h"

#include <algorithm>
#include <string>

#include "base/cp437.h"
#include "base/glyph_text.h"
#include "base/typed_text.h"
#include "screen/keys.h"

namespace pelko::screen {

namespace {

constexpr uint8_t kMarkMask = 0x7F;

// A field's geometry. Glyphs are laid out over its cells in order, cell c of
// the field being column L + c mod W of row T + c div W; a wide glyph takes
// two cells and never starts in a row's last one (that cell stays blank).
struct Field {
  int left;
  int top;
  int bottom;
  int width;

  int ColumnOf(int cell) const { return left + cell % width; }
  int RowOf(int cell) const { return top + cell / width; }
  // Cells a glyph takes: a field too narrow for a wide glyph gives it one.
  int CellsOf(const Glyph& g) const { return width >= 2 ? g.Width() : 1; }
  // The cell a glyph starting its search at cell goes to.
  int Place(int cell, const Glyph& g) const {
    return CellsOf(g) == 2 && cell % width == width - 1 ? cell + 1 : cell;
  }
};

// Where each glyph of the text sits, and the cell behind the last one.
struct Layout {
  std::vector<int> at;
  int end = 0;

  void Compute(const Field& field, const std::vector<Glyph>& text) {
    at.resize(text.size());
    int cell = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
      at[k] = field.Place(cell, text[k]);
      cell = at[k] + field.CellsOf(text[k]);
    }
    end = cell;
  }
  int CellOf(std::size_t pos) const { return pos < at.size() ? at[pos] : end; }
};

// Writes one glyph at a cell of the field. Rows past the page hold nothing,
// so glyphs that would fall there are not written at all (an 8-bit row would
// otherwise come round onto the top of the page).
void PutFieldCell(Screen& screen, const Field& field, uint8_t page, uint8_t attribute, int cell,
                  const Glyph& g) {
  int row = field.RowOf(cell);
  if (row >= kRows) return;
  // Column R is never written: a wide glyph in a one-column field is a blank.
  const Glyph& shown = g.IsWide() && field.width < 2 ? Glyph::Blank() : g;
  screen.PutCell(page, attribute, static_cast<uint8_t>(field.ColumnOf(cell)),
                 static_cast<uint8_t>(row), shown);
}

// Draws the glyphs from k on where the layout puts them, blanking the cells
// between them and those up to old_end that the text no longer covers.
void Redraw(Screen& screen, const Field& field, uint8_t page, uint8_t attribute,
            const std::vector<Glyph>& text, const Layout& layout, std::size_t k, int old_end) {
  int cell = k == 0 ? 0 : layout.at[k - 1] + field.CellsOf(text[k - 1]);
  for (std::size_t j = k; j < text.size(); ++j) {
    while (cell < layout.at[j]) PutFieldCell(screen, field, page, attribute, cell++, Glyph());
    PutFieldCell(screen, field, page, attribute, cell, text[j]);
    cell = layout.at[j] + field.CellsOf(text[j]);
  }
  while (cell < old_end) PutFieldCell(screen, field, page, attribute, cell++, Glyph());
}

std::size_t BytesOf(const FieldRule& rule, const std::vector<Glyph>& text) {
  std::size_t bytes = 0;
  for (const Glyph& g : text) bytes += rule.BytesOf(g);
  return bytes;
}

// A key that types a glyph: a character of 32 or more, or one below 32 that
// comes without a scan code, which is how the terminal sends a typed CP437
// character of the control range (☺ as 1). A key of a control character
// with its scan code (Tab, Ctrl+letter, Enter, Esc, Backspace) types nothing.
bool TypesAGlyph(uint16_t key) {
  const uint8_t character = CharOf(key);
  return character >= 32 || (character != 0 && ScanOf(key) == 0);
}

// One run of the editor over a field: the working copy, where its glyphs
// sit, the cursor and its mark. Once a glyph did not fit, nothing more is
// typed until the cursor moves or Backspace takes a glyph off, so that a
// smaller glyph behind it (from a paste) never lands in its place.
class FieldEditor {
 public:
  FieldEditor(Screen& screen, const FieldRule& rule, uint8_t page, Rect area, uint8_t attribute,
              const std::vector<Glyph>& text)
      : screen_(screen),
        rule_(rule),
        // The programs always open fields at least one column wide; a
        // narrower one is edited as one column wide rather than dividing
        // by zero.
        field_{area.left, area.top, area.bottom, std::max(1, area.right - area.left)},
        page_(page),
        attribute_(attribute),
        working_(text) {
    layout_.Compute(field_, working_);
    bytes_ = BytesOf(rule_, working_);
    for (std::size_t k = 0; k < working_.size(); ++k) Put(layout_.at[k], working_[k]);
    screen_.SetCursorShape(NormalCursor);
  }

  // Puts the page's cursor on the cursor cell and marks it. Behind a full
  // field or text the cell may lie below the page, where the display keeps
  // the cursor but shows nothing.
  void ShowCursor() {
    const int cursor = layout_.CellOf(pos_);
    const auto row = static_cast<uint8_t>(std::min(field_.RowOf(cursor), 255));
    screen_.SetCursor(page_, static_cast<uint8_t>(field_.ColumnOf(cursor)), row);
    if (!marked_) {
      ToggleCursorMark(screen_, page_);
      marked_ = true;
    }
  }

  // A typed code point CP437 lacks: it joins the glyph before the cursor when
  // the two make one cluster (a combining mark after its letter); else it is
  // a glyph of its own.
  void TypeCodePoint(char32_t c) {
    if (full_) return;
    std::string utf8;
    AppendUtf8(utf8, c);
    if (pos_ > 0) {
      std::string joined(working_[pos_ - 1].Utf8());
      joined += utf8;
      const std::vector<Glyph> one = SplitGlyphs(joined);
      if (one.size() == 1) {
        if (!(one[0] == working_[pos_ - 1])) Replace(pos_ - 1, one[0]);
        return;
      }
    }
    const std::vector<Glyph> alone = SplitGlyphs(utf8);
    if (alone.size() == 1) Type(alone[0]);
  }

  // Typing guard: the cursor inside the field, and room for the glyph.
  void Type(const Glyph& g) {
    if (full_) return;
    // Behind the field's last cell: refused as a glyph that does not fit.
    if (field_.RowOf(layout_.CellOf(pos_)) > field_.bottom) {
      full_ = true;
      return;
    }
    if (Replace(pos_, g)) ++pos_;
  }

  void Move(uint8_t scan_code) {
    std::size_t to = pos_;
    switch (scan_code) {
      case scan::kLeft:
        if (pos_ > 0) to = pos_ - 1;
        break;
      case scan::kRight:
        if (pos_ < working_.size()) to = pos_ + 1;
        break;
      case scan::kHome:
        to = 0;
        break;
      case scan::kEnd:
        to = working_.size();
        break;
      default:
        return;
    }
    if (to == pos_) return;
    Unmark();
    pos_ = to;
    full_ = false;
  }

  // Backspace works wherever the cursor stands behind the last glyph, also
  // when the field or the text is full and typing is refused there: it is
  // the one way to shorten such a text.
  void Backspace() {
    if (pos_ != working_.size() || pos_ == 0) return;
    Unmark();
    bytes_ -= rule_.BytesOf(working_.back());
    working_.pop_back();
    --pos_;
    const int cell = layout_.at[pos_];
    layout_.at.pop_back();
    layout_.end = cell;
    // A blank over a wide glyph's first half blanks the second too.
    Put(cell, Glyph());
    full_ = false;
  }

  // Esc: the text as it came in, the screen left as it is.
  void GiveBack(const std::vector<Glyph>& text) { working_ = text; }
  // A typed glyph was refused since the cursor last moved or Backspace last
  // took one off.
  bool Cut() const { return full_; }
  std::vector<Glyph> Take() { return std::move(working_); }

 private:
  void Put(int cell, const Glyph& g) { PutFieldCell(screen_, field_, page_, attribute_, cell, g); }
  void Unmark() {
    if (marked_) ToggleCursorMark(screen_, page_);
    marked_ = false;
  }

  // Puts g in place of glyph `at` (or appends it there); false when the rule
  // or the field refuses it. Called for the cursor's glyph and the one before.
  bool Replace(std::size_t at, const Glyph& g) {
    if (g.IsContinuation() || !rule_.accepts(g)) return false;
    const bool append = at == working_.size();
    const std::size_t old_bytes = append ? 0 : rule_.BytesOf(working_[at]);
    const int cell = layout_.CellOf(at);
    const int start = field_.Place(cell, g);
    if (bytes_ - old_bytes + rule_.BytesOf(g) > rule_.capacity_bytes ||
        field_.RowOf(start) > field_.bottom) {
      full_ = true;
      return false;
    }
    // In place: the glyph takes the cells the old one took (or, appended,
    // starts at the end), so nothing else moves.
    const bool in_place =
        append ? start == cell : field_.CellsOf(working_[at]) == field_.CellsOf(g);
    bytes_ = bytes_ - old_bytes + rule_.BytesOf(g);
    if (!in_place) Unmark();
    const int old_end = layout_.end;
    if (append) {
      working_.push_back(g);
      layout_.at.push_back(start);
      layout_.end = start + field_.CellsOf(g);
      if (start != cell) Put(cell, Glyph());
      Put(start, g);
    } else {
      working_[at] = g;
      if (in_place) {
        Put(start, g);
      } else {
        layout_.Compute(field_, working_);
        Redraw(screen_, field_, page_, attribute_, working_, layout_, at, old_end);
      }
    }
    if (in_place && at == pos_) marked_ = false;  // the glyph overwrote the mark
    return true;
  }

  Screen& screen_;
  const FieldRule& rule_;
  const Field field_;
  const uint8_t page_;
  const uint8_t attribute_;
  std::vector<Glyph> working_;
  Layout layout_;
  std::size_t bytes_ = 0;
  std::size_t pos_ = 0;
  bool marked_ = false;
  bool full_ = false;  // a glyph did not fit: typing stops until a move or Backspace
};

}  // namespace

FieldRule FieldRule::Cp437(std::size_t capacity) {
  return FieldRule{[](const Glyph& g) {
                     const int c = ToCp437(g);
                     return c >= 0 && !EndsLineOrFile(static_cast<uint8_t>(c));
                   },
                   capacity, FieldEncoding::kCp437};
}

FieldRule FieldRule::Utf8(std::size_t capacity_bytes) {
  return FieldRule{[](const Glyph& g) { return !g.IsContinuation() && !g.IsControl(); },
                   capacity_bytes, FieldEncoding::kUtf8};
}

std::vector<Glyph> FieldGlyphs(FieldEncoding encoding, std::string_view stored) {
  if (encoding == FieldEncoding::kUtf8) return SplitGlyphs(stored, InvalidByte::kCp437);
  std::vector<Glyph> glyphs;
  glyphs.reserve(stored.size());
  for (char c : stored) glyphs.push_back(Cp437ShownGlyph(static_cast<uint8_t>(c)));
  return glyphs;
}

std::string FieldBytes(const FieldRule& rule, std::span<const Glyph> glyphs,
                       std::string_view before) {
  if (rule.encoding == FieldEncoding::kUtf8) {
    const std::vector<Glyph> old = FieldGlyphs(rule.encoding, before);
    if (std::equal(old.begin(), old.end(), glyphs.begin(), glyphs.end())) {
      return std::string(before);
    }
  }
  std::string out;
  for (std::size_t k = 0; k < glyphs.size(); ++k) {
    const Glyph& g = glyphs[k];
    if (g.IsContinuation()) continue;
    if (out.size() + rule.BytesOf(g) > rule.capacity_bytes) break;
    if (rule.encoding == FieldEncoding::kUtf8) {
      g.AppendTo(out);
    } else if (k < before.size() && Cp437ShownGlyph(static_cast<uint8_t>(before[k])) == g) {
      // 0x00 and 0x20 share the blank glyph: the byte that was there stays.
      out += before[k];
    } else {
      const int c = ToCp437(g);
      out += static_cast<char>(c < 0 ? '?' : c);
    }
  }
  return out;
}

void ToggleCursorMark(Screen& screen, uint8_t page) {
  if (!screen.MarkCursor) return;
  Display& display = screen.display();
  Cell cell = display.ReadCharAttr(page);
  display.WriteCharAttr(page, cell.glyph, cell.attribute ^ kMarkMask, 1);
}

LineEnd EditLine(Screen& screen, std::vector<Glyph>& text, const FieldRule& rule, uint8_t page,
                 Rect area, uint8_t attribute) {
  FieldEditor editor(screen, rule, page, area, attribute, text);
  LineEnd end = LineEnd::kEnter;
  for (;;) {
    editor.ShowCursor();
    const KeyPress press = screen.ReadKey();
    if (press.code == 0) {
      editor.TypeCodePoint(press.text);
      continue;
    }
    const uint8_t character = CharOf(press.code);
    if (TypesAGlyph(press.code)) {
      editor.Type(Cp437ShownGlyph(character));
    } else if (IsEnterKey(press.code)) {
      end = editor.Cut() ? LineEnd::kEnterCut : LineEnd::kEnter;
      break;
    } else if (IsEscKey(press.code)) {
      editor.GiveBack(text);
      end = LineEnd::kEsc;
      break;
    } else if (IsBackspaceKey(press.code)) {
      editor.Backspace();
    } else if (character == 0) {
      editor.Move(ScanOf(press.code));
    }
    // Any other key of a control character (Tab, Ctrl+letter) types nothing.
  }
  text = editor.Take();
  screen.SetCursorShape(HiddenCursor);
  return end;
}

LineEnd EditLine(Screen& screen, ShortString<255>& text, uint8_t page, Rect area,
                 uint8_t attribute) {
  const FieldRule rule = FieldRule::Cp437();
  std::vector<Glyph> glyphs = FieldGlyphs(rule.encoding, text.view());
  const LineEnd end = EditLine(screen, glyphs, rule, page, area, attribute);
  text = ShortString<255>(FieldBytes(rule, glyphs, text.view()));
  return end;
}

LineEnd PromptBox(Screen& screen, PromptState& state, const PromptWindow& window,
                  std::vector<Glyph>& text, const FieldRule& rule) {
  const auto [page, box, attribute, prompt] = window;
  const auto [left, top, right, bottom] = box;
  const uint8_t save_right = static_cast<uint8_t>(right + 1);
  const uint8_t save_bottom = static_cast<uint8_t>(bottom + 1);
  if (state.image == nullptr) state.image = std::make_unique<ScreenImage>();
  screen.SaveRect(page, Rect{left, top, save_right, save_bottom}, *state.image);
  screen.DrawShadow(page, box);
  screen.DrawBox(page, box, attribute);
  ShortString<255> title(" ");
  title.Append(prompt);
  title.Append(' ');
  screen.PutString(page, attribute, static_cast<uint8_t>(left + 1), top, title);
  const LineEnd end =
      EditLine(screen, text, rule, page,
               Rect{static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top + 1),
                    static_cast<uint8_t>(right - 1), static_cast<uint8_t>(bottom - 1)},
               attribute);
  screen.RestoreRect(page, Rect{left, top, save_right, save_bottom}, *state.image);
  return end;
}

LineEnd PromptBox(Screen& screen, PromptState& state, const PromptWindow& window,
                  std::string& stored, const FieldRule& rule) {
  std::vector<Glyph> glyphs = FieldGlyphs(rule.encoding, stored);
  const LineEnd end = PromptBox(screen, state, window, glyphs, rule);
  stored = FieldBytes(rule, glyphs, stored);
  return end;
}

LineEnd PromptBox(Screen& screen, PromptState& state, const PromptWindow& window,
                  ShortString<255>& text) {
  std::string stored(text.view());
  const LineEnd end = PromptBox(screen, state, window, stored, FieldRule::Cp437());
  text = ShortString<255>(stored);
  return end;
}

}  // namespace pelko::screen
