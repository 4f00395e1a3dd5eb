// Text a program writes for its standard output or standard error, through
// a sink of its caller's choosing. The programs write their messages here
// and not through iostreams: the first stream a run makes builds the C++
// library's locale, which cost a signature command about 0.1 ms, a
// twentieth of its run.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace pelko {

class TextOut {
 public:
  virtual ~TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  TextOut& operator<<(std::string_view text) {
    if (good_ && !text.empty()) good_ = Write(text);
    return *this;
  }
  TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // A number in decimal; a char is the character itself, as above.
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) TextOut& operator<<(
      Number n) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
    return *this << std::string_view(digits, static_cast<std::size_t>(end.ptr - digits));
  }

  // Sends what was written on to where it goes; whether everything written
  // so far got there. A write that failed fails every later one.
  bool Flush() {
    if (good_) good_ = Deliver();
    return good_;
  }
  explicit operator bool() const { return good_; }

 protected:
  TextOut() = default;
  // Whether the text was taken.
  virtual bool Write(std::string_view text) = 0;
  virtual bool Deliver() { return true; }

 private:
  bool good_ = true;
};

// Text held in memory: what is said once the screen is given back, and
// what a test reads.
class StringOut : public TextOut {
 public:
  const std::string& str() const { return text_; }
  void clear() { text_.clear(); }

 protected:
  bool Write(std::string_view text) override {
    text_.append(text);
    return true;
  }

 private:
  std::string text_;
};

}  // namespace pelko
