#include "terminal/terminal_renderer.h"

#include <langinfo.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/code_points.h"
#include "terminal/curses_library.h"
#include "terminal/terminal_cell_text.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_view.h"

namespace pelko::terminal {

namespace {

constexpr char kSmallNotice[] = "The terminal is smaller than 80 x 24: enlarge it";

attr_t CursesAttributes(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

// The line-drawing character of the terminal's own set that stands for a
// frame or block glyph of code page 437; null for any other.
const cchar_t* LineDrawingOf(char32_t u) {
  switch (u) {
    case 0x2500:
    case 0x2550:
      return WACS_HLINE;
    case 0x2502:
    case 0x2551:
      return WACS_VLINE;
    case 0x250C:
    case 0x2552:
    case 0x2553:
    case 0x2554:
      return WACS_ULCORNER;
    case 0x2510:
    case 0x2555:
    case 0x2556:
    case 0x2557:
      return WACS_URCORNER;
    case 0x2514:
    case 0x2558:
    case 0x2559:
    case 0x255A:
      return WACS_LLCORNER;
    case 0x2518:
    case 0x255B:
    case 0x255C:
    case 0x255D:
      return WACS_LRCORNER;
    case 0x251C:
    case 0x255E:
    case 0x255F:
    case 0x2560:
      return WACS_LTEE;
    case 0x2524:
    case 0x2561:
    case 0x2562:
    case 0x2563:
      return WACS_RTEE;
    case 0x252C:
    case 0x2564:
    case 0x2565:
    case 0x2566:
      return WACS_TTEE;
    case 0x2534:
    case 0x2567:
    case 0x2568:
    case 0x2569:
      return WACS_BTEE;
    case 0x253C:
    case 0x256A:
    case 0x256B:
    case 0x256C:
      return WACS_PLUS;
    case 0x2591:
    case 0x2592:
    case 0x2593:
      return WACS_CKBOARD;
    case 0x2588:
    case 0x2584:
    case 0x2580:
    case 0x258C:
    case 0x2590:
      return WACS_BLOCK;
    case 0x2191:
    case 0x25B2:
      return WACS_UARROW;
    case 0x2193:
    case 0x25BC:
      return WACS_DARROW;
    case 0x2190:
    case 0x25C4:
      return WACS_LARROW;
    case 0x2192:
    case 0x25BA:
      return WACS_RARROW;
    case 0x25A0:
      return WACS_BULLET;
    default:
      return nullptr;
  }
}

// Whether the locale's character set has u, in one column.
bool CharsetHas(char32_t u) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(u), &state) != static_cast<std::size_t>(-1) &&
         wcwidth(static_cast<wchar_t>(u)) == 1;
}

}  // namespace

struct TerminalRenderer::Impl {
  void SetUpColors();
  // The cell look of an attribute, its colour pair defined with curses the
  // first time it is drawn: a frame uses a few of the mode's pairs, and
  // defining all 128 at the start cost more than drawing the frame's text.
  CellLook LookOf(uint8_t attribute);
  // What SendingOf and GlyphCells give a glyph beyond ASCII, kept while the
  // rules stay: a screen repeats a few frame glyphs hundreds of times, and
  // working each out again cost more than handing it to curses.
  struct KnownGlyph {
    Glyph glyph;
    GlyphSending sending;
    std::array<TerminalCellText, 2> cells;
    int count = 0;
  };
  static constexpr std::size_t kKnownGlyphs = 64;
  std::vector<KnownGlyph> known_glyphs;
  KnownGlyph unkept;  // one more, when the table is full
  const KnownGlyph& Known(const Glyph& g);
  // How many cells from first to last are plain: printable ASCII, which
  // every terminal draws alike in one column, on a UTF-8 terminal.
  int PlainCells(const screen::Cell* row, int first, int last) const;
  // Hands curses count plain cells in one call, as DrawCell would one by one.
  void DrawPlainCells(int row, int column, const screen::Cell* cells, int count);
  void Render(const screen::VideoModel& model);
  // Returns the columns drawn: 2 for a wide glyph, which covers the next cell.
  int DrawCell(int row, int column, int shown_columns, const screen::Cell& cell);
  // The same in a character set other than UTF-8: the frame in the
  // terminal's line-drawing set, what the set lacks as '?'.
  int DrawCellInCharset(int row, int column, int shown_columns, const screen::Cell& cell);
  void WriteJoinedCells();

  // A glyph the terminal is given by itself after curses' update, curses
  // holding blanks in its columns (GlyphSending), or the cell of a glyph
  // that curses holds only the start of.
  struct JoinedCell {
    int row;
    int column;
    attr_t attributes;
    short pair;
    std::string utf8;
  };
  std::vector<JoinedCell> joined_cells;

  // A row that changes where the last frame had a glyph sent by itself is
  // drawn again whole, curses' idea of it thrown away first: curses holds
  // blanks where the terminal shows that glyph, and would leave a blank
  // written there unsent.
  std::vector<CellSpan> WithRowsOfGlyphsByThemselves(const std::vector<CellSpan>& spans,
                                                     int shown_columns);

  ClusterRules rules;
  bool utf8 = true;  // the locale's character set, the terminal's
  ColorMode color_mode = ColorMode::kMonochrome;
  std::vector<PairColors> pairs;                     // by pair number; pair -1 once defined
  std::array<bool, screen::kRows> by_itself_rows{};  // page rows
  int first_row = 0;                                 // the page row at the terminal's top
  // Made when the terminal is first drawn: a run that never draws needs none.
  std::unique_ptr<screen::ScreenImage> last_frame;
  bool have_frame = false;
  int frame_lines = -1;
  int frame_columns = -1;
};

void TerminalRenderer::Impl::SetUpColors() {
  bool colors = has_colors();
  if (colors) start_color();
  color_mode = ChooseColorMode(colors, colors ? COLORS : 0, colors ? COLOR_PAIRS : 0);
  pairs.clear();
  for (const PairColors& p : PairsOfMode(color_mode)) {
    if (p.pair == 0) {
      assume_default_colors(p.foreground, p.background);
      continue;
    }
    if (static_cast<std::size_t>(p.pair) >= pairs.size()) {
      pairs.resize(static_cast<std::size_t>(p.pair) + 1, PairColors{-1, 0, 0});
    }
    pairs[static_cast<std::size_t>(p.pair)] = p;
  }
}

CellLook TerminalRenderer::Impl::LookOf(uint8_t attribute) {
  const CellLook look = LookOfAttribute(attribute, color_mode);
  if (look.pair > 0 && static_cast<std::size_t>(look.pair) < pairs.size()) {
    PairColors& p = pairs[static_cast<std::size_t>(look.pair)];
    if (p.pair > 0) {
      init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                static_cast<short>(p.background));
      p.pair = -1;
    }
  }
  return look;
}

int TerminalRenderer::Impl::DrawCellInCharset(int row, int column, int shown_columns,
                                              const screen::Cell& cell) {
  const int width = cell.glyph.IsWide() ? 2 : 1;
  const CellLook look = LookOf(cell.attribute);
  const char32_t u = cell.glyph.CodePoint();
  cchar_t curses_cell;
  const cchar_t* shown = LineDrawingOf(u);
  if (shown != nullptr) {
    // The set's character with its own attribute (the line-drawing set),
    // and the cell's look.
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attributes = A_NORMAL;
    short pair = 0;
    getcchar(shown, text, &attributes, &pair, nullptr);
    setcchar(&curses_cell, text, attributes | CursesAttributes(look), static_cast<short>(look.pair),
             nullptr);
  } else {
    wchar_t text[2] = {L'?', L'\0'};
    if (cell.glyph.IsContinuation() || u == U' ') {
      text[0] = L' ';
    } else if (!IsControlCharacter(u) && CharsetHas(u)) {
      text[0] = static_cast<wchar_t>(u);
    }
    setcchar(&curses_cell, text, CursesAttributes(look), static_cast<short>(look.pair), nullptr);
  }
  mvwadd_wch(stdscr, row, column, &curses_cell);
  if (width == 2 && column + 1 < shown_columns) {
    const wchar_t blank[2] = {L' ', L'\0'};
    setcchar(&curses_cell, blank, CursesAttributes(look), static_cast<short>(look.pair), nullptr);
    mvwadd_wch(stdscr, row, column + 1, &curses_cell);
  }
  return width;
}

const TerminalRenderer::Impl::KnownGlyph& TerminalRenderer::Impl::Known(const Glyph& g) {
  const bool ascii = g.Utf8().size() == 1;
  if (!ascii) {
    for (const KnownGlyph& k : known_glyphs) {
      if (k.glyph == g) return k;
    }
  }
  KnownGlyph& made =
      ascii || known_glyphs.size() >= kKnownGlyphs ? unkept : known_glyphs.emplace_back();
  made.glyph = g;
  made.sending = SendingOf(g, rules);
  made.cells = {};
  made.count = GlyphCells(made.sending.glyph, made.cells);
  return made;
}

int TerminalRenderer::Impl::PlainCells(const screen::Cell* row, int first, int last) const {
  if (!utf8) return 0;
  int column = first;
  while (column <= last) {
    const std::string_view bytes = row[column].glyph.Utf8();
    if (bytes.size() != 1 || bytes[0] < 0x20 || bytes[0] > 0x7E) break;
    ++column;
  }
  return column - first;
}

void TerminalRenderer::Impl::DrawPlainCells(int row, int column, const screen::Cell* cells,
                                            int count) {
  std::array<cchar_t, screen::kColumns> line;
  for (int i = 0; i < count; ++i) {
    const CellLook look = LookOf(cells[i].attribute);
    const wchar_t text[2] = {static_cast<wchar_t>(cells[i].glyph.Utf8()[0]), L'\0'};
    setcchar(&line[static_cast<std::size_t>(i)], text, CursesAttributes(look),
             static_cast<short>(look.pair), nullptr);
  }
  mvwadd_wchnstr(stdscr, row, column, line.data(), count);
}

int TerminalRenderer::Impl::DrawCell(int row, int column, int shown_columns,
                                     const screen::Cell& cell) {
  static_assert(kCellCodePoints == CCHARW_MAX);
  if (!utf8) return DrawCellInCharset(row, column, shown_columns, cell);
  const int width = cell.glyph.IsWide() ? 2 : 1;
  const KnownGlyph& known = Known(cell.glyph);
  const GlyphSending& sending = known.sending;
  if (sending.by_itself && column + width <= shown_columns) {
    // Curses holds blanks in the glyph's columns; the terminal is given the
    // glyph there after curses' update.
    const CellLook look = LookOf(cell.attribute);
    const wchar_t blank[2] = {L' ', L'\0'};
    cchar_t curses_cell;
    setcchar(&curses_cell, blank, CursesAttributes(look), static_cast<short>(look.pair), nullptr);
    for (int i = 0; i < width; ++i) mvwadd_wch(stdscr, row, column + i, &curses_cell);
    joined_cells.push_back(
        {row, column, CursesAttributes(look), static_cast<short>(look.pair), sending.utf8});
    by_itself_rows[static_cast<std::size_t>(row + first_row)] = true;
    return width;
  }
  std::array<TerminalCellText, 2> cells = known.cells;
  int count = known.count;
  if (count == 0 || column + width > shown_columns) {
    // A stray second half, or a wide glyph the terminal has no room for.
    cells[0] = TerminalCellText{};
    cells[0].text[0] = L' ';
    cells[0].count = 1;
    count = 1;
  }
  const CellLook look = LookOf(cell.attribute);
  int covered = 0;  // columns the cells drawn take
  for (int i = 0; i < count; ++i) {
    const TerminalCellText& text = cells[static_cast<std::size_t>(i)];
    cchar_t curses_cell;
    if (setcchar(&curses_cell, text.text.data(), CursesAttributes(look),
                 static_cast<short>(look.pair), nullptr) != OK) {
      // A cell curses will not take: the replacement character.
      const wchar_t replacement[2] = {static_cast<wchar_t>(kReplacementCharacter), L'\0'};
      setcchar(&curses_cell, replacement, CursesAttributes(look), static_cast<short>(look.pair),
               nullptr);
    }
    // Each cell at the column the model gives it, whatever the one before
    // was drawn in.
    mvwadd_wch(stdscr, row, column + text.column, &curses_cell);
    if (text.joined) {
      joined_cells.push_back({row, column + text.column, CursesAttributes(look),
                              static_cast<short>(look.pair),
                              std::string(JoinedUtf8(sending.glyph, text))});
      by_itself_rows[static_cast<std::size_t>(row + first_row)] = true;
    }
    covered = std::max(covered, text.column + text.columns);
  }
  if (count > 0 && covered < width && column + covered < shown_columns) {
    // A glyph the terminal draws narrower than the model: a blank keeps the
    // next glyph in its column.
    const wchar_t blank[2] = {L' ', L'\0'};
    cchar_t curses_cell;
    setcchar(&curses_cell, blank, CursesAttributes(look), static_cast<short>(look.pair), nullptr);
    mvwadd_wch(stdscr, row, column + covered, &curses_cell);
  }
  return width;
}

std::vector<CellSpan> TerminalRenderer::Impl::WithRowsOfGlyphsByThemselves(
    const std::vector<CellSpan>& spans, int shown_columns) {
  std::array<bool, screen::kRows> whole{};
  for (const CellSpan& span : spans) {
    auto row = static_cast<std::size_t>(span.row);
    whole[row] = whole[row] || by_itself_rows[row];
    by_itself_rows[row] = false;  // marked again as the row is drawn
  }
  std::vector<CellSpan> out;
  out.reserve(spans.size());
  for (const CellSpan& span : spans) {
    const auto row = static_cast<std::size_t>(span.row);
    if (!whole[row]) {
      out.push_back(span);
    } else if (out.empty() || out.back().row != span.row) {
      out.push_back({span.row, 0, shown_columns - 1});
      wredrawln(stdscr, span.row - first_row, 1);
    }
  }
  return out;
}

void TerminalRenderer::Impl::Render(const screen::VideoModel& model) {
  int lines = LINES, columns = COLS;
  if (lines != frame_lines || columns != frame_columns) {
    have_frame = false;
    frame_lines = lines;
    frame_columns = columns;
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  const TerminalView view = ViewOfTerminal(lines, columns);
  const int rows = view.rows;
  const int shown_columns = view.columns;

  uint8_t page = model.ShownPage();
  const screen::ScreenImage& image = model.Page(page);
  if (last_frame == nullptr) last_frame = std::make_unique<screen::ScreenImage>();
  std::vector<CellSpan> spans =
      have_frame ? ChangedSpans(*last_frame, image, rows, shown_columns, view.first_row)
                 : WholeView(rows, shown_columns, view.first_row);
  first_row = view.first_row;
  spans = WithRowsOfGlyphsByThemselves(spans, shown_columns);
  for (const CellSpan& span : spans) {
    const int row = span.row - view.first_row;
    const screen::Cell* cells = &image[span.row * screen::kColumns];
    for (int column = span.first; column <= span.last;) {
      const int plain = PlainCells(cells, column, std::min(span.last, shown_columns - 1));
      if (plain > 1) {
        // All but the last at once; the last as any cell, so that curses'
        // cursor ends where the cells one by one would leave it.
        DrawPlainCells(row, column, cells + column, plain - 1);
        column += plain - 1;
      }
      column += DrawCell(row, column, shown_columns, cells[column]);
    }
  }
  if (view.notice && !have_frame && lines >= 1) {
    wattrset(stdscr, A_REVERSE);
    mvwaddnstr(stdscr, lines - 1, 0, kSmallNotice, columns);
    wattrset(stdscr, A_NORMAL);
  }
  *last_frame = image;
  have_frame = true;

  uint8_t column = 0, row = 0;
  model.ReadCursor(page, column, row);
  bool visible = !(model.ReadCursorShape() & screen::HiddenCursor) && row >= view.first_row &&
                 row < view.first_row + rows && column < shown_columns;
  curs_set(visible ? 1 : 0);
  if (visible) wmove(stdscr, row - view.first_row, column);
  wnoutrefresh(stdscr);
  doupdate();
  WriteJoinedCells();
}

void TerminalRenderer::Impl::WriteJoinedCells() {
  if (joined_cells.empty()) return;
  int cursor_row = 0, cursor_column = 0;
  getyx(curscr, cursor_row, cursor_column);
  for (const JoinedCell& cell : joined_cells) {
    // putp reads "$<" as a delay; an emoji sequence never holds it.
    if (cell.utf8.find('$') != std::string::npos) continue;
    vid_attr(cell.attributes, cell.pair, nullptr);
    // Addressed absolutely both ways: where the terminal leaves the cursor
    // after the sequence is its own affair.
    mvcur(-1, -1, cell.row, cell.column);
    putp(cell.utf8.c_str());
    mvcur(-1, -1, cursor_row, cursor_column);
  }
  joined_cells.clear();
  vid_attr(A_NORMAL, 0, nullptr);
  std::fflush(nullptr);
}

TerminalRenderer::TerminalRenderer() : impl_(std::make_unique<Impl>()) {}

TerminalRenderer::~TerminalRenderer() = default;

void TerminalRenderer::Start() {
  impl_->SetUpColors();
  const char* codeset = nl_langinfo(CODESET);
  impl_->utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  impl_->have_frame = false;
  impl_->by_itself_rows = {};
}

void TerminalRenderer::UseRules(const ClusterRules& rules) {
  impl_->rules = rules;
  impl_->known_glyphs.clear();
}

void TerminalRenderer::Render(const screen::VideoModel& model) {
  impl_->Render(model);
}

}  // namespace pelko::terminal
