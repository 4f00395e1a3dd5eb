// Terminal input as PC key codes, without curses: the meaning of curses key
// names, the xterm-style sequences a terminal may send that its terminfo
// entry does not list, and the decoding of one key press from what curses
// reports (characters and key codes), Esc and Alt+letter included.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screen/display.h"

namespace pelko::terminal {

// The PC key code of a curses key by its name as keyname() gives it
// ("KEY_F(13)", "KEY_LEFT", "kLFT5"); 0 when the programs have no use for it.
// Function keys follow the xterm numbering: F13-F22 are Shift-F1..F10,
// F25-F34 Ctrl-F1..F10 and F49-F58 Alt-F1..F10.
uint16_t PcKeyOfName(std::string_view name);

// The names PcKeyOfName knows that are capabilities of a terminal's own
// ("kLFT5"): curses numbers such keys anew for each terminal entry, past
// KEY_MAX, so they are found by their capabilities rather than by code.
std::vector<std::string_view> ExtendedKeyNames();

struct KeySequence {
  std::string bytes;
  uint16_t key;  // PC key code
};
// The sequences of xterm-compatible terminals and tmux (with the modifier
// forms ESC [1;mX and ESC [n;m~, m - 1 being Shift 1, Alt 2, Ctrl 4), and the
// Linux console's F1-F5, for the keys the programs use.
const std::vector<KeySequence>& XtermKeySequences();

// The PC key code of a character typed alone: Enter, Esc, Backspace (0x7F and
// 0x08), Tab and control characters with their scan codes, printable ASCII
// with its US-layout scan code, any other character as its CP437 code with
// scan code 0. 0 when CP437 has no such character (the key is ignored).
uint16_t PcKeyOfChar(char32_t c);

// One thing curses reported.
struct KeyInput {
  // kByte: one byte of 0x80 or above as the terminal sent it, a piece of a
  // UTF-8 character that the decoder puts together.
  enum class Kind { kNone, kChar, kCode, kByte };
  Kind kind = Kind::kNone;
  uint32_t value = 0;  // the character, or the curses key code
  friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

// Turns curses input into key presses. The map from curses key codes to PC
// key codes is built by the terminal (it differs between terminals).
class KeyDecoder {
 public:
  explicit KeyDecoder(std::unordered_map<int, uint16_t> codes = {}) : codes_(std::move(codes)) {}

  // Decodes the key press that begins with first. read_now gives input that is
  // already waiting, or kNone at once when there is none; it is called only
  // after an ESC and for the rest of a UTF-8 character. Returns 0 for input
  // that is no key of the programs; a byte that is no part of a UTF-8
  // character is dropped alone, and what follows it still acts.
  uint16_t Decode(KeyInput first, const std::function<KeyInput()>& read_now);
  // As Decode, and a typed character that CP437 lacks (no control character,
  // no surrogate) comes as a key press without a key code, carrying it.
  screen::KeyPress DecodePress(KeyInput first, const std::function<KeyInput()>& read_now);

  // Input read after an ESC that belongs to the next key press.
  std::optional<KeyInput> TakePending() {
    auto pending = pending_;
    pending_.reset();
    return pending;
  }

  void SetCode(int code, uint16_t key) { codes_[code] = key; }
  bool HasCode(int code) const { return codes_.contains(code); }

 private:
  uint16_t DecodeAfterEscape(const std::function<KeyInput()>& read_now);
  // The character whose UTF-8 begins with the byte lead, its other bytes
  // read_now; nothing for an invalid sequence, whose bytes are dropped (the
  // input that broke it is the next key press).
  std::optional<char32_t> CharacterOfBytes(uint32_t lead,
                                           const std::function<KeyInput()>& read_now);

  std::unordered_map<int, uint16_t> codes_;
  std::optional<KeyInput> pending_;
};

}  // namespace pelko::terminal
