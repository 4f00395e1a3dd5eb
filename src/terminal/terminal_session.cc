// The terminal's opening, input and end through ncursesw; what is drawn on
// it is the renderer's (terminal_renderer.h).
#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "terminal/curses_library.h"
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

// The character set of the user's locale is the terminal's: curses draws in
// it. A locale that cannot be set leaves the C library's own, 7-bit ASCII.
void UseTheUsersLocale() {
  std::setlocale(LC_CTYPE, "");
}

// A program that ends through exit() with the terminal open still gives it back.
void RestoreAtExit() {
  if (LoadCurses().ok() && !isendwin()) endwin();
}

// The terminal to open; empty: standard input and output.
std::string DevicePath(const TerminalOptions& options) {
  if (!options.device.empty()) return options.device;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return "";
  return "/dev/tty";
}

}  // namespace

struct TerminalSession::Impl {
  explicit Impl(TerminalOptions o) : options(std::move(o)) {}

  void Open();
  void Close();
  KeyInput Read(bool wait, const std::function<void()>& redraw);
  [[noreturn]] void NoTerminal(const std::string& reason);
  [[noreturn]] void EndProcess(int signal_number);
  // Ends the process with 128 + signal_number, after before_hangup_exit for
  // a hang-up or SIGTERM.
  [[noreturn]] void ExitBySignal(int signal_number);
  void ActOnSignal();
  bool TerminalGone();
  void SetUpKeys();
  // The measurement in two halves, so that the set-up between them is done
  // while the terminal answers.
  void SendProbes();
  void CollectAnswers();

  TerminalOptions options;
  ClusterRules rules;
  int output_fd = -1;
  SCREEN* screen = nullptr;
  FILE* device = nullptr;  // the terminal opened here; null for stdin and stdout
  int input_fd = -1;
  std::optional<SignalGuard> signals;
  KeyDecoder decoder;
  int end_of_file_reads = 0;
  // The probes' answers not yet read, and when to stop waiting for them.
  bool answers_pending = false;
  std::chrono::steady_clock::time_point answers_deadline;
};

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

// Leaves nothing taken behind, so that the frame that catches it finds the
// process as it was before the open.
void TerminalSession::Impl::NoTerminal(const std::string& reason) {
  signals.reset();
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  throw NoTerminalError(reason);
}

void TerminalSession::Impl::Open() {
  static const bool registered = (std::atexit(RestoreAtExit), true);
  (void)registered;
  std::fflush(nullptr);
  UseTheUsersLocale();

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

  if (const Status loaded = LoadCurses(); !loaded.ok()) {
    NoTerminal("the terminal library cannot be loaded: " + loaded.message());
  }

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
  output_fd = fileno(out);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  // Draw every frame whole even when keys are already waiting.
  typeahead(-1);
  end_of_file_reads = 0;
  rules = ClusterRules{};
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) SendProbes();
  SetUpKeys();
}

namespace {

// The clusters measured, each the one of its rule on which terminals differ.
struct Probe {
  const char* utf8;
  int joined;  // the columns a terminal that joins them draws them in
};
constexpr Probe kProbes[] = {
    {"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 2},  // joiner
    {"\U0001F469\u200D\U0001F4BB", 2},                                  // joiner
    {"\U0001F44D\U0001F3FD", 2},                                        // skin tone
    {"\u2764\uFE0F", 2},                                                // selector widens
    {"\u0915\u093F", 1},                                                // spacing mark
};
constexpr std::size_t kProbeCount = std::size(kProbes);

// The columns of the cursor-position reports in `input` ("ESC [ row ; col R"),
// in order; what else it holds (keys typed meanwhile) goes to `rest`.
std::vector<int> ReportedColumns(const std::string& input, std::string& rest) {
  std::vector<int> columns;
  std::size_t i = 0;
  while (i < input.size()) {
    if (input[i] == '\x1b' && i + 1 < input.size() && input[i + 1] == '[') {
      std::size_t j = i + 2;
      int row = 0, column = 0;
      bool semicolon = false, digits = false;
      while (j < input.size() && (std::isdigit(static_cast<unsigned char>(input[j])) ||
                                  (input[j] == ';' && !semicolon))) {
        if (input[j] == ';') {
          semicolon = true;
        } else {
          int& n = semicolon ? column : row;
          n = std::min(n * 10 + (input[j] - '0'), 10000);
          digits = true;
        }
        ++j;
      }
      if (j < input.size() && input[j] == 'R' && semicolon && digits) {
        columns.push_back(column);
        i = j + 1;
        continue;
      }
    }
    rest += input[i++];
  }
  return columns;
}

}  // namespace

void TerminalSession::Impl::SendProbes() {
  std::string probe;
  // On the second row: an answer there ("ESC [ 2 ; col R") is no key's
  // sequence, so one that comes after the bound is dropped as an unknown
  // one, where a first row's would read as Shift-F3 and its kin.
  for (const Probe& p : kProbes) probe += std::string("\x1b[2;1H") + p.utf8 + "\x1b[6n";
  probe += "\x1b[2;1H\x1b[2K";
  std::fflush(nullptr);
  for (std::size_t done = 0; done < probe.size();) {
    const ssize_t n = write(output_fd, probe.data() + done, probe.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
  answers_pending = true;
  answers_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMeasureMs);
}

void TerminalSession::Impl::CollectAnswers() {
  if (!answers_pending) return;
  answers_pending = false;
  std::string input;
  std::string rest;
  std::vector<int> columns;
  while (columns.size() < kProbeCount) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        answers_deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{input_fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(p.revents & POLLIN)) break;
    char buffer[256];
    const ssize_t n = read(input_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    input.append(buffer, static_cast<std::size_t>(n));
    rest.clear();
    columns = ReportedColumns(input, rest);
  }
  // Keys typed while the terminal answered are read as typed, in order.
  for (auto c = rest.rbegin(); c != rest.rend(); ++c) ungetch(static_cast<unsigned char>(*c));
  if (columns.size() < kProbeCount) return;
  auto joined = [&](std::size_t i) { return columns[i] - 1 == kProbes[i].joined; };
  rules.joiner_joins = joined(0) && joined(1);
  rules.modifier_joins = joined(2);
  rules.selector_widens = joined(3);
  rules.spacing_mark_joins = joined(4);
}

namespace {

// Curses' own keys that the programs use, under the names keyname() gives
// them: asking keyname() for them instead costs a search of its table for
// every code.
struct CursesKey {
  int code;
  const char* name;
};
#define PELKO_CURSES_KEY(code) \
  { code, #code }
constexpr CursesKey kCursesKeys[] = {
    PELKO_CURSES_KEY(KEY_UP),        PELKO_CURSES_KEY(KEY_DOWN),      PELKO_CURSES_KEY(KEY_LEFT),
    PELKO_CURSES_KEY(KEY_RIGHT),     PELKO_CURSES_KEY(KEY_HOME),      PELKO_CURSES_KEY(KEY_END),
    PELKO_CURSES_KEY(KEY_FIND),      PELKO_CURSES_KEY(KEY_SELECT),    PELKO_CURSES_KEY(KEY_A1),
    PELKO_CURSES_KEY(KEY_A3),        PELKO_CURSES_KEY(KEY_C1),        PELKO_CURSES_KEY(KEY_C3),
    PELKO_CURSES_KEY(KEY_PPAGE),     PELKO_CURSES_KEY(KEY_NPAGE),     PELKO_CURSES_KEY(KEY_IC),
    PELKO_CURSES_KEY(KEY_DC),        PELKO_CURSES_KEY(KEY_BACKSPACE), PELKO_CURSES_KEY(KEY_ENTER),
    PELKO_CURSES_KEY(KEY_BTAB),      PELKO_CURSES_KEY(KEY_SLEFT),     PELKO_CURSES_KEY(KEY_SRIGHT),
    PELKO_CURSES_KEY(KEY_SR),        PELKO_CURSES_KEY(KEY_SF),        PELKO_CURSES_KEY(KEY_SHOME),
    PELKO_CURSES_KEY(KEY_SEND),      PELKO_CURSES_KEY(KEY_SIC),       PELKO_CURSES_KEY(KEY_SDC),
    PELKO_CURSES_KEY(KEY_SPREVIOUS), PELKO_CURSES_KEY(KEY_SNEXT),
};
#undef PELKO_CURSES_KEY

}  // namespace

void TerminalSession::Impl::SetUpKeys() {
  // Curses' own keys by name (function keys as keyname() writes them,
  // "KEY_F(13)"), and the terminal's extended keys (kLFT5 and its kin) by
  // the sequences their capabilities hold, since their numbers differ
  // between terminals.
  std::unordered_map<int, uint16_t> codes;
  for (const CursesKey& named : kCursesKeys) {
    if (uint16_t key = PcKeyOfName(named.name)) codes[named.code] = key;
  }
  for (int n = 0; n < 64; ++n) {
    if (uint16_t key = PcKeyOfName("KEY_F(" + std::to_string(n) + ")")) codes[KEY_F(n)] = key;
  }
  for (std::string_view name : ExtendedKeyNames()) {
    const char* bytes = tigetstr(std::string(name).c_str());
    if (bytes == nullptr || bytes == reinterpret_cast<const char*>(-1)) continue;
    if (const int code = key_defined(bytes); code > 0) codes[code] = PcKeyOfName(name);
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

void TerminalSession::Impl::Close() {
  if (screen == nullptr) return;
  // Answers left unread would reach whatever reads the terminal next.
  CollectAnswers();
  endwin();
  delscreen(screen);
  screen = nullptr;
  if (device != nullptr) std::fclose(device);
  device = nullptr;
  input_fd = -1;
  int pending = SignalGuard::Pending();
  signals.reset();
  // A signal that came after the last key wait still ends the process.
  if (pending != 0) ExitBySignal(pending);
}

void TerminalSession::Impl::ExitBySignal(int signal_number) {
  if ((signal_number == SIGHUP || signal_number == SIGTERM) && options.before_hangup_exit) {
    options.before_hangup_exit();
  }
  std::_Exit(128 + signal_number);
}

void TerminalSession::Impl::EndProcess(int signal_number) {
  Close();
  ExitBySignal(signal_number);
}

void TerminalSession::Impl::ActOnSignal() {
  if (int pending = SignalGuard::Pending()) EndProcess(pending);
}

bool TerminalSession::Impl::TerminalGone() {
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

KeyInput TerminalSession::Impl::Read(bool wait, const std::function<void()>& redraw) {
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
      // The next draw sees the new size and draws everything again.
      if (!wait) return {};
      redraw();
      continue;
    }
    ActOnSignal();
    if (TerminalGone()) EndProcess(SIGHUP);
    if (!wait) return {};
  }
}

TerminalSession::TerminalSession(TerminalOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

TerminalSession::~TerminalSession() {
  Close();
}

ClusterRules TerminalSession::Rules() const {
  impl_->CollectAnswers();
  return impl_->rules;
}

bool TerminalSession::EnsureOpen() {
  if (impl_->screen != nullptr) return false;
  impl_->Open();
  return true;
}

screen::KeyPress TerminalSession::NextKey(const std::function<void()>& redraw) {
  impl_->CollectAnswers();
  for (;;) {
    std::optional<KeyInput> first = impl_->decoder.TakePending();
    if (!first) first = impl_->Read(true, redraw);
    screen::KeyPress press =
        impl_->decoder.DecodePress(*first, [&] { return impl_->Read(false, redraw); });
    if (press.code != 0 || press.text != 0) return press;
  }
}

void TerminalSession::Close() {
  impl_->Close();
}

}  // namespace pelko::terminal
