// The display on a terminal through ncursesw. Cells are kept in the model;
// rendering compares the shown page with the last frame sent and writes only
// the cells that changed, each as a wide character, so that no byte of the
// page ever reaches the terminal as a control character.
#include "terminal/terminal_display.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/status.h"
#include "terminal/terminal_cell_text.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_frame.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_signals.h"

namespace pelko::terminal {

namespace {

// Long enough for the bytes of one key sequence to arrive together, short
// enough that Esc alone answers at once.
constexpr int kEscapeDelayMs = 25;
// A blocking read wakes this often to look for signals that arrived just
// before it started.
constexpr int kReadPollMs = 500;
// Codes for the sequences this backend adds with define_key, above every
// code curses gives its own keys and the terminal's extended keys.
constexpr int kDefinedKeyBase = KEY_MAX + 0x1000;
// Failed reads in a row that find the terminal at its end of file before it
// counts as gone: one could be another reader taking the bytes first.
constexpr int kEndOfFileReadsOfLostTerminal = 3;

constexpr char kSmallNotice[] = "The terminal is smaller than 80 x 24: enlarge it";

void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// A program that ends through exit() with the terminal open still gives it back.
void RestoreAtExit() {
  if (!isendwin()) endwin();
}

attr_t CursesAttributes(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

}  // namespace

struct TerminalDisplay::Impl {
  explicit Impl(TerminalOptions o) : options(std::move(o)) {}

  void EnsureOpen();
  void Close();
  void Render(screen::VideoModel& model);
  KeyInput Read(bool wait, screen::VideoModel& model);
  [[noreturn]] void NoTerminal(const std::string& reason);
  [[noreturn]] void EndProcess(int signal_number);
  void ActOnSignal();
  bool TerminalGone();
  void SetUpColors();
  void SetUpKeys();
  // Returns the columns drawn: 2 for a wide glyph, which covers the next cell.
  int DrawCell(int row, int column, int shown_columns, const screen::Cell& cell);
  void WriteJoinedCells();

  // A cell curses holds only the start of (an emoji sequence joined by
  // U+200D): the terminal is given the whole of it after curses' update.
  struct JoinedCell {
    int row;
    int column;
    attr_t attributes;
    short pair;
    std::string utf8;
  };
  std::vector<JoinedCell> joined_cells;

  TerminalOptions options;
  SCREEN* screen = nullptr;
  FILE* device = nullptr;  // the terminal opened here; null for stdin and stdout
  int input_fd = -1;
  std::optional<SignalGuard> signals;
  ColorMode color_mode = ColorMode::kMonochrome;
  KeyDecoder decoder;
  // Made when the terminal is first drawn: a run that never draws needs none.
  std::unique_ptr<screen::ScreenImage> last_frame;
  bool have_frame = false;
  int frame_lines = -1;
  int frame_columns = -1;
  int end_of_file_reads = 0;
};

// Leaves nothing taken behind, so that the frame that catches it finds the
// process as it was before the open.
void TerminalDisplay::Impl::NoTerminal(const std::string& reason) {
  signals.reset();
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  throw NoTerminalError(reason);
}

namespace {

// The terminal to open; empty: standard input and output.
std::string DevicePath(const TerminalOptions& options) {
  if (!options.device.empty()) return options.device;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return "";
  return "/dev/tty";
}

}  // namespace

bool TerminalReachable(const TerminalOptions& options) {
  const char* term = options.term.empty() ? std::getenv("TERM") : options.term.c_str();
  if (term == nullptr || *term == '\0') return false;
  const std::string path = DevicePath(options);
  if (path.empty()) return true;
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool terminal = isatty(fd) != 0;
  close(fd);
  return terminal;
}

void TerminalDisplay::Impl::EnsureOpen() {
  if (screen != nullptr) return;
  static const bool registered = (std::atexit(RestoreAtExit), true);
  (void)registered;
  std::fflush(nullptr);
  UseUtf8Locale();

  FILE* in = stdin;
  FILE* out = stdout;
  const std::string path = DevicePath(options);
  if (!path.empty()) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) NoTerminal(ErrorText(path, errno));
    if (!isatty(fd)) {
      close(fd);
      NoTerminal(path + ": not a terminal");
    }
    device = fdopen(fd, "r+");
    if (device == nullptr) {
      close(fd);
      NoTerminal(ErrorText(path, errno));
    }
    in = out = device;
  }
  const char* term = options.term.empty() ? std::getenv("TERM") : options.term.c_str();
  if (term == nullptr || *term == '\0') NoTerminal("TERM is not set");

  // Ours before curses starts, so that curses leaves these signals alone.
  signals.emplace();
  screen = newterm(term, out, in);
  if (screen == nullptr) NoTerminal(std::string("unknown terminal type \"") + term + "\"");
  set_term(screen);
  // Every frame is drawn by moving the cursor to the cells that changed.
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(screen);
    screen = nullptr;
    NoTerminal(std::string("terminal type \"") + term + "\" cannot address the cursor");
  }
  input_fd = fileno(in);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // Draw every frame whole even when keys are already waiting.
  typeahead(-1);
  SetUpColors();
  SetUpKeys();
  have_frame = false;
  end_of_file_reads = 0;
}

void TerminalDisplay::Impl::SetUpColors() {
  bool colors = has_colors();
  if (colors) start_color();
  color_mode = ChooseColorMode(colors, colors ? COLORS : 0, colors ? COLOR_PAIRS : 0);
  for (const PairColors& p : PairsOfMode(color_mode)) {
    if (p.pair == 0) {
      assume_default_colors(p.foreground, p.background);
    } else {
      init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground),
                static_cast<short>(p.background));
    }
  }
}

void TerminalDisplay::Impl::SetUpKeys() {
  // Curses' own and the terminal's extended keys, by name: numbers of
  // extended keys such as kLFT5 differ between terminals.
  std::unordered_map<int, uint16_t> codes;
  for (int code = KEY_MIN; code < kDefinedKeyBase; ++code) {
    const char* name = keyname(code);
    if (name == nullptr) continue;
    if (uint16_t key = PcKeyOfName(name)) codes[code] = key;
  }
  decoder = KeyDecoder(std::move(codes));
  // What the terminfo entry lacks, as xterm and tmux send it.
  const std::vector<KeySequence>& sequences = XtermKeySequences();
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    const char* bytes = sequences[i].bytes.c_str();
    int known = key_defined(bytes);
    if (known > 0) {
      if (!decoder.HasCode(known)) decoder.SetCode(known, sequences[i].key);
    } else if (known == 0) {
      int code = kDefinedKeyBase + static_cast<int>(i);
      if (define_key(bytes, code) == OK) decoder.SetCode(code, sequences[i].key);
    }
  }
}

void TerminalDisplay::Impl::Close() {
  if (screen == nullptr) return;
  endwin();
  delscreen(screen);
  screen = nullptr;
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  input_fd = -1;
  have_frame = false;
  int pending = SignalGuard::Pending();
  signals.reset();
  // A signal that came after the last key wait still ends the process.
  if (pending != 0) std::_Exit(128 + pending);
}

void TerminalDisplay::Impl::EndProcess(int signal_number) {
  Close();
  std::_Exit(128 + signal_number);
}

void TerminalDisplay::Impl::ActOnSignal() {
  if (int pending = SignalGuard::Pending()) EndProcess(pending);
}

bool TerminalDisplay::Impl::TerminalGone() {
  pollfd p{input_fd, POLLIN, 0};
  if (poll(&p, 1, 0) < 0) return errno != EINTR;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(p.revents & POLLIN)) return false;
  // Bytes still waiting: the read failed only to decode what came before them
  // (a broken multi-byte character, dropped by curses). Input claimed with
  // none waiting is the end of file; a device that cannot say is in error.
  int waiting = 0;
  if (ioctl(input_fd, FIONREAD, &waiting) != 0) return errno != EINTR;
  if (waiting > 0) {
    end_of_file_reads = 0;
    return false;
  }
  return ++end_of_file_reads >= kEndOfFileReadsOfLostTerminal;
}

KeyInput TerminalDisplay::Impl::Read(bool wait, screen::VideoModel& model) {
  for (;;) {
    ActOnSignal();
    wtimeout(stdscr, wait ? kReadPollMs : 0);
    // Byte by byte: the decoder puts UTF-8 together itself, so that an
    // invalid byte loses only itself and not the input read with it.
    const int c = wgetch(stdscr);
    if (c != ERR && c < KEY_MIN) {
      end_of_file_reads = 0;
      const auto kind = c >= 0x80 ? KeyInput::Kind::kByte : KeyInput::Kind::kChar;
      return {kind, static_cast<uint32_t>(c)};
    }
    if (c != ERR) {
      end_of_file_reads = 0;
      if (c != KEY_RESIZE) return {KeyInput::Kind::kCode, static_cast<uint32_t>(c)};
      // The next render sees the new size and draws everything again.
      if (!wait) return {};
      Render(model);
      continue;
    }
    ActOnSignal();
    if (TerminalGone()) EndProcess(SIGHUP);
    if (!wait) return {};
  }
}

int TerminalDisplay::Impl::DrawCell(int row, int column, int shown_columns,
                                    const screen::Cell& cell) {
  static_assert(kCellCodePoints == CCHARW_MAX);
  std::array<TerminalCellText, 2> cells;
  int count = GlyphCells(cell.glyph, cells);
  const int width = cell.glyph.IsWide() ? 2 : 1;
  if (count == 0 || column + width > shown_columns) {
    // A stray second half, or a wide glyph the terminal has no room for.
    cells[0] = TerminalCellText{};
    cells[0].text[0] = L' ';
    cells[0].count = 1;
    count = 1;
  }
  const CellLook look = LookOfAttribute(cell.attribute, color_mode);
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
                              std::string(JoinedUtf8(cell.glyph, text))});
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

void TerminalDisplay::Impl::Render(screen::VideoModel& model) {
  int lines = LINES, columns = COLS;
  if (lines != frame_lines || columns != frame_columns) {
    have_frame = false;
    frame_lines = lines;
    frame_columns = columns;
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  const FrameView view = ViewOfTerminal(lines, columns);
  const int rows = view.rows;
  const int shown_columns = view.columns;

  uint8_t page = model.ShownPage();
  const screen::ScreenImage& image = model.Page(page);
  if (last_frame == nullptr) last_frame = std::make_unique<screen::ScreenImage>();
  std::vector<CellSpan> spans =
      have_frame ? ChangedSpans(*last_frame, image, rows, shown_columns, view.first_row)
                 : WholeFrame(rows, shown_columns, view.first_row);
  for (const CellSpan& span : spans) {
    for (int column = span.first; column <= span.last;) {
      const screen::Cell& cell = image[span.row * screen::kColumns + column];
      column += DrawCell(span.row - view.first_row, column, shown_columns, cell);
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

void TerminalDisplay::Impl::WriteJoinedCells() {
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

TerminalDisplay::TerminalDisplay(TerminalOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

TerminalDisplay::~TerminalDisplay() {
  Close();
}

void TerminalDisplay::Close() {
  impl_->Close();
}

void TerminalDisplay::Render() {
  impl_->EnsureOpen();
  impl_->Render(*this);
}

uint16_t TerminalDisplay::WaitKey() {
  for (;;) {
    screen::KeyPress press = WaitKeyPress();
    if (press.code != 0) return press.code;
  }
}

screen::KeyPress TerminalDisplay::WaitKeyPress() {
  impl_->EnsureOpen();
  for (;;) {
    impl_->Render(*this);
    std::optional<KeyInput> first = impl_->decoder.TakePending();
    if (!first) first = impl_->Read(true, *this);
    screen::KeyPress press =
        impl_->decoder.DecodePress(*first, [this] { return impl_->Read(false, *this); });
    if (press.code != 0 || press.text != 0) return press;
  }
}

}  // namespace pelko::terminal
