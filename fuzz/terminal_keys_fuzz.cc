// The terminal's key decoder: KeyDecoder::DecodePress over a stream of what
// curses reports, as the terminal display reads it (a key press, then what
// is already waiting after an ESC; input kept for the next press first).
//
// Input: a stream of events, byte by byte:
//   0xFD        a pause: nothing is waiting (a burst ends there),
//   0xFE a b    a curses key code, a + 256 * b + 0x100 (KEY_MIN and above),
//   0xFF a b c d  a character of any 32-bit value (least-significant byte
//               first): surrogates, values past U+10FFFF, zero,
//   otherwise   UTF-8 as a terminal sends it: a whole sequence is its
//               character, a byte that starts none (a fragment, a lone
//               continuation) is that byte's value.
// Escape sequences, Alt+letter, bursts cut short and UTF-8 fragments all
// come of that. The decoder's code map is the xterm one a terminal builds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzz_input.h"
#include "terminal/terminal_keys.h"

namespace {

using pelko::fuzz::Check;
using pelko::terminal::KeyInput;

// No more events than a burst of pasted text would give at once.
constexpr std::size_t kMaxEvents = 4096;

std::size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

std::vector<KeyInput> Events(std::string_view bytes) {
  std::vector<KeyInput> events;
  std::size_t at = 0;
  auto byte = [&](std::size_t i) -> uint32_t {
    return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
  };
  while (at < bytes.size() && events.size() < kMaxEvents) {
    const uint8_t lead = static_cast<uint8_t>(bytes[at]);
    if (lead == 0xFD) {
      events.push_back({KeyInput::Kind::kNone, 0});
      at += 1;
    } else if (lead == 0xFE) {
      events.push_back({KeyInput::Kind::kCode, 0x100 + byte(at + 1) + 256 * byte(at + 2)});
      at += 3;
    } else if (lead == 0xFF) {
      events.push_back({KeyInput::Kind::kChar, byte(at + 1) | byte(at + 2) << 8 |
                                                   byte(at + 3) << 16 | byte(at + 4) << 24});
      at += 5;
    } else {
      std::size_t length = Utf8Length(lead);
      uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
          length = 1;  // a fragment: the lead byte alone
          c = lead;
          break;
        }
        c = c << 6 | (byte(at + k) & 0x3F);
      }
      events.push_back({KeyInput::Kind::kChar, c});
      at += length;
    }
  }
  return events;
}

// Curses key codes for the keys the xterm sequences name, as a terminal
// whose terminfo entry lists them all would map them.
std::unordered_map<int, uint16_t> Codes() {
  std::unordered_map<int, uint16_t> codes;
  int code = 0x101;
  for (const auto& sequence : pelko::terminal::XtermKeySequences()) codes[code++] = sequence.key;
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<KeyInput> events =
      Events(std::string_view(reinterpret_cast<const char*>(data), size));
  static const std::unordered_map<int, uint16_t> codes = Codes();
  pelko::terminal::KeyDecoder decoder(codes);
  std::size_t next = 0;
  std::size_t presses = 0;
  while (next < events.size()) {
    KeyInput first;
    if (std::optional<KeyInput> pending = decoder.TakePending()) {
      Check(pending->kind != KeyInput::Kind::kNone, "only input is kept for the next press");
      first = *pending;
    } else {
      first = events[next++];
    }
    // What is waiting: the events up to the next pause, which ends the burst.
    bool paused = false;
    const pelko::screen::KeyPress press = decoder.DecodePress(first, [&]() -> KeyInput {
      if (paused || next >= events.size()) return {};
      const KeyInput waiting = events[next++];
      if (waiting.kind == KeyInput::Kind::kNone) paused = true;
      return waiting;
    });
    Check(press.code == 0 || press.text == 0, "a press is a key or a typed character");
    Check(press.text == 0 || (press.text >= 0xA0 && press.text <= 0x10FFFF &&
                              !(press.text >= 0xD800 && press.text <= 0xDFFF)),
          "a typed character is one that can be typed");
    Check(first.kind != KeyInput::Kind::kNone || press.code == 0, "nothing is no key");
    Check(++presses <= 2 * events.size() + 1, "every press takes input");
  }
  return 0;
}
