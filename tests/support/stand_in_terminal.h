// A stand-in terminal for tests of the terminal backend: it reads what the
// backend writes to a pseudo-terminal, keeps the screen a terminal would
// show, and answers cursor-position reports (CSI 6n) as that terminal would.
// How wide it draws a cluster can be set: by default each code point with
// columns of its own takes them (a joined sequence is drawn as its parts);
// a cluster in `widths` is drawn in the columns given there when its code
// points are written one right after the other.
//
// It knows the sequences curses sends an xterm-256color terminal for a
// screen of text: cursor addressing and motion, erasing, repeating,
// attributes (ignored) and modes (ignored); text wraps at the last column.
#pragma once

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/pty.h"

namespace pelko::test_support {

class StandInTerminal {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  explicit StandInTerminal(std::map<std::u32string, int> widths = {})
      : pty_(kColumns, kRows, false), widths_(std::move(widths)) {
    cells_.assign(kRows, std::vector<Cell>(kColumns));
    reader_ = std::thread([this] { ReadLoop(); });
  }
  ~StandInTerminal() {
    stop_ = true;
    reader_.join();
  }
  StandInTerminal(const StandInTerminal&) = delete;
  StandInTerminal& operator=(const StandInTerminal&) = delete;

  const std::string& path() const { return pty_.path(); }

  // Waits until what was written so far is on the stand-in's screen.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long last = -1;
    while (std::chrono::steady_clock::now() < deadline) {
      int waiting = 0;
      ioctl(pty_.master(), FIONREAD, &waiting);
      const long now = reads_;
      if (waiting == 0 && now == last) return;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }

  // The text of a cell: the cluster that starts there, "" for the second
  // column of a wide one.
  std::u32string At(int row, int column) {
    std::lock_guard<std::mutex> lock(mutex_);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].text;
  }
  // Where the cluster that covers a cell starts.
  int StartOf(int row, int column) {
    std::lock_guard<std::mutex> lock(mutex_);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].start;
  }
  std::string RowText(int row) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const Cell& cell : cells_[static_cast<std::size_t>(row)]) {
      for (char32_t u : cell.text) AppendUtf8Of(out, u);
    }
    return out;
  }
  // Rows the text ran off the bottom of the screen.
  int Scrolled() const { return scrolled_; }

  static void AppendUtf8Of(std::string& out, char32_t u) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }

 private:
  struct Cell {
    std::u32string text = U" ";
    int start = -1;  // the column its cluster starts in; -1: its own
  };

  void ReadLoop() {
    char buffer[4096];
    while (!stop_) {
      pollfd p{pty_.master(), POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(pty_.master(), buffer, sizeof buffer);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      std::string answers;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (ssize_t i = 0; i < n; ++i) Byte(static_cast<unsigned char>(buffer[i]), answers);
      }
      if (!answers.empty()) pty_.Feed(answers);
      ++reads_;
    }
  }

  static int Width(char32_t u) {
    static const bool locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)locale;
    return wcwidth(static_cast<wchar_t>(u));
  }

  void Byte(unsigned char b, std::string& answers) {
    if (utf8_left_ > 0) {
      if ((b & 0xC0) == 0x80) {
        code_point_ = (code_point_ << 6) | (b & 0x3F);
        if (--utf8_left_ == 0) Print(code_point_);
        return;
      }
      utf8_left_ = 0;
    }
    if (state_ == State::kEscape) {
      state_ = State::kText;
      if (b == '[') {
        state_ = State::kCsi;
        params_.clear();
      } else if (b == '(' || b == ')' || b == '*' || b == '+' || b == '#') {
        state_ = State::kCharset;
      } else if (b == '7') {
        saved_row_ = row_, saved_column_ = column_;
      } else if (b == '8') {
        Move(saved_row_, saved_column_);
      } else if (b == 'M') {
        Move(row_ - 1, column_);
      }
      return;
    }
    if (state_ == State::kCharset) {
      state_ = State::kText;
      return;
    }
    if (state_ == State::kCsi) {
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::kText;
        Csi(static_cast<char>(b), answers);
      } else {
        params_ += static_cast<char>(b);
      }
      return;
    }
    if (b == 0x1B) {
      state_ = State::kEscape;
    } else if (b == '\r') {
      Move(row_, 0);
    } else if (b == '\n') {
      LineFeed();
    } else if (b == '\b') {
      Move(row_, column_ - 1);
    } else if (b == '\t') {
      Move(row_, std::min(kColumns - 1, (column_ / 8 + 1) * 8));
    } else if (b < 0x20 || b == 0x7F) {
      // bells, shifts and padding
    } else if (b < 0x80) {
      Print(b);
    } else if ((b & 0xE0) == 0xC0) {
      code_point_ = b & 0x1F, utf8_left_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
      code_point_ = b & 0x0F, utf8_left_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
      code_point_ = b & 0x07, utf8_left_ = 3;
    }
  }

  int Param(std::size_t i, int otherwise) const {
    std::vector<int> values;
    std::string p = params_;
    if (!p.empty() && (p[0] == '?' || p[0] == '>')) p.erase(0, 1);
    std::size_t at = 0;
    while (at <= p.size()) {
      const std::size_t end = std::min(p.find(';', at), p.size());
      const std::string one = p.substr(at, end - at);
      values.push_back(one.empty() ? -1 : std::atoi(one.c_str()));
      at = end + 1;
    }
    if (i >= values.size() || values[i] <= 0) return otherwise;
    return values[i];
  }

  void Csi(char final, std::string& answers) {
    if (!params_.empty() && (params_[0] == '?' || params_[0] == '>')) return;  // modes
    switch (final) {
      case 'H':
      case 'f':
        Move(Param(0, 1) - 1, Param(1, 1) - 1);
        break;
      case 'A':
        Move(row_ - Param(0, 1), column_);
        break;
      case 'B':
        Move(row_ + Param(0, 1), column_);
        break;
      case 'C':
        Move(row_, column_ + Param(0, 1));
        break;
      case 'D':
        Move(row_, column_ - Param(0, 1));
        break;
      case 'G':
      case '`':
        Move(row_, Param(0, 1) - 1);
        break;
      case 'd':
        Move(Param(0, 1) - 1, column_);
        break;
      case 'K':
        EraseLine(Param(0, 0));
        break;
      case 'J':
        EraseScreen(Param(0, 0));
        break;
      case 'X':
        for (int i = 0; i < Param(0, 1) && column_ + i < kColumns; ++i) Blank(row_, column_ + i);
        break;
      case 'b':
        for (int i = 0; i < Param(0, 1); ++i) Print(last_printed_);
        break;
      case 'n':
        if (Param(0, 0) == 6) {
          answers += "\x1b[" + std::to_string(row_ + 1) + ";" +
                     std::to_string(std::min(column_, kColumns - 1) + 1) + "R";
        }
        break;
      default:  // attributes, scrolling regions: the cells' text is what is checked
        break;
    }
    joinable_ = false;
  }

  void Move(int row, int column) {
    wrap_pending_ = false;
    row_ = std::clamp(row, 0, kRows - 1);
    column_ = std::clamp(column, 0, kColumns - 1);
    joinable_ = false;
  }

  void LineFeed() {
    if (row_ + 1 < kRows) {
      ++row_;
    } else {
      cells_.erase(cells_.begin());
      cells_.emplace_back(kColumns);
      ++scrolled_;
    }
    joinable_ = false;
  }

  // Blanks a cell and the rest of the cluster it is part of.
  void Blank(int row, int column) {
    auto& line = cells_[static_cast<std::size_t>(row)];
    Cell& cell = line[static_cast<std::size_t>(column)];
    const int start = cell.start < 0 ? column : cell.start;
    int end = start + 1;
    while (end < kColumns && line[static_cast<std::size_t>(end)].start == start) ++end;
    for (int c = start; c < end; ++c) line[static_cast<std::size_t>(c)] = Cell{};
  }

  void EraseLine(int mode) {
    const int from = mode == 0 ? column_ : 0;
    const int to = mode == 1 ? column_ : kColumns - 1;
    for (int c = from; c <= to; ++c) Blank(row_, c);
  }

  void EraseScreen(int mode) {
    for (int r = 0; r < kRows; ++r) {
      if ((mode == 0 && r < row_) || (mode == 1 && r > row_)) continue;
      for (int c = 0; c < kColumns; ++c) {
        if (r == row_ && ((mode == 0 && c < column_) || (mode == 1 && c > column_))) continue;
        Blank(r, c);
      }
    }
  }

  // Puts a cluster of `width` columns at the cursor, wrapping first where it
  // does not fit in the row.
  void Put(std::u32string text, int width) {
    if (wrap_pending_ || column_ + width > kColumns) {
      wrap_pending_ = false;
      column_ = 0;
      LineFeed();
    }
    for (int c = column_; c < column_ + width && c < kColumns; ++c) Blank(row_, c);
    auto& line = cells_[static_cast<std::size_t>(row_)];
    line[static_cast<std::size_t>(column_)] = Cell{std::move(text), -1};
    for (int c = column_ + 1; c < column_ + width; ++c) {
      line[static_cast<std::size_t>(c)] = Cell{U"", column_};
    }
    last_start_ = column_;
    last_width_ = width;
    column_ += width;
    if (column_ >= kColumns) {
      column_ = kColumns - 1;
      wrap_pending_ = true;
    }
  }

  void Print(char32_t u) {
    last_printed_ = u;
    const int width = Width(u);
    if (joinable_) {
      // A code point written right after a cluster joins it where the
      // cluster and it make one of the widths set, and where it has no
      // columns of its own (a mark, a joiner, a selector).
      std::u32string joined =
          cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(last_start_)].text + u;
      const auto set = widths_.find(joined);
      if (set != widths_.end() || width == 0) {
        const int columns = set != widths_.end() ? set->second : last_width_;
        column_ = last_start_;
        wrap_pending_ = false;
        Put(std::move(joined), columns);
        joinable_ = true;
        return;
      }
    }
    wrap_pending_ = wrap_pending_ && width > 0;
    if (width <= 0) return;  // nothing before it to join: not drawn
    Put(std::u32string(1, u), width);
    joinable_ = true;
  }

  enum class State { kText, kEscape, kCsi, kCharset };

  PseudoTerminal pty_;
  std::map<std::u32string, int> widths_;
  std::thread reader_;
  std::atomic<bool> stop_ = false;
  std::atomic<long> reads_ = 0;
  std::mutex mutex_;
  std::vector<std::vector<Cell>> cells_;
  State state_ = State::kText;
  std::string params_;
  char32_t code_point_ = 0;
  int utf8_left_ = 0;
  int row_ = 0, column_ = 0;
  int saved_row_ = 0, saved_column_ = 0;
  bool wrap_pending_ = false;
  bool joinable_ = false;
  int last_start_ = 0, last_width_ = 1;
  char32_t last_printed_ = U' ';
  int scrolled_ = 0;
};

}  // namespace pelko::test_support
