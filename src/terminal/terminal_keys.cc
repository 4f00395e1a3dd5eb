/*
 * Turns terminal input into PC key codes in two stages. The name table and the list of escape
 * sequences tell which curses key names and byte strings stand for which key, for setting up the
 * terminal and a decoder's code map. KeyDecoder then takes one input at a time: key codes go
 * through that map, UTF-8 bytes are first joined into a character, and characters go to
 * PcKeyOfChar, except ESC, which needs a look at what is already waiting. Input read too far is
 * left in pending_, which the decoder itself never reads back, so the caller must take it before
 * reading anything new.
 */
#include "terminal/terminal_keys.h"

#include <array>
#include <charconv>

#include "screen/keys.h"
#include "screen/video_model.h"

namespace pelko::terminal {

namespace key = screen::key;

namespace {

constexpr uint8_t kEscape = 27;

struct NamedKey {
  std::string_view name;
  uint16_t key;
};
// Names of curses' standard keys and of the extended (user-defined terminfo)
// keys. Shifted cursor keys give the plain key, as on a PC; the vt220 names
// Find and Select are what Home and End send there.
constexpr std::array<NamedKey, 31> kNamedKeys = {{
    {"KEY_UP", key::kUp},
    {"KEY_DOWN", key::kDown},
    {"KEY_LEFT", key::kLeft},
    {"KEY_RIGHT", key::kRight},
    {"KEY_HOME", key::kHome},
    {"KEY_END", key::kEnd},
    {"KEY_FIND", key::kHome},
    {"KEY_SELECT", key::kEnd},
    {"KEY_A1", key::kHome},
    {"KEY_A3", key::kPgUp},
    {"KEY_C1", key::kEnd},
    {"KEY_C3", key::kPgDn},
    {"KEY_PPAGE", key::kPgUp},
    {"KEY_NPAGE", key::kPgDn},
    {"KEY_IC", key::kIns},
    {"KEY_DC", key::kDel},
    {"KEY_BACKSPACE", key::kBackspace},
    {"KEY_ENTER", key::kEnter},
    {"KEY_BTAB", screen::KeyCode(screen::scan::kTab, 0)},
    {"KEY_SLEFT", key::kLeft},
    {"KEY_SRIGHT", key::kRight},
    {"KEY_SR", key::kUp},
    {"KEY_SF", key::kDown},
    {"KEY_SHOME", key::kHome},
    {"KEY_SEND", key::kEnd},
    {"KEY_SIC", key::kIns},
    {"KEY_SDC", key::kDel},
    {"KEY_SPREVIOUS", key::kPgUp},
    {"KEY_SNEXT", key::kPgDn},
    {"kLFT5", key::kCtrlLeft},
    {"kRIT5", key::kCtrlRight},
}};

// Each block of ten is shifted back to 1 to 10: 15 becomes Shift-F3 and 27 Ctrl-F3. Numbers in the
// gaps, such as 23, 24 and 35 to 48, give 0.
uint16_t FunctionKey(int n) {
  if (n >= 1 && n <= 10) return key::F(n);
  // F11 gets scan code 0x85 and F12 0x86, apart from the run that key::F covers here.
  if (n == 11 || n == 12) return screen::KeyCode(static_cast<uint8_t>(0x85 + n - 11), 0);
  if (n >= 13 && n <= 22) return key::ShiftF(n - 12);
  if (n >= 25 && n <= 34) return key::CtrlF(n - 24);
  if (n >= 49 && n <= 58) return key::AltF(n - 48);
  return 0;
}

// xterm's modifier parameter m for a key with Shift, Alt or Ctrl.
constexpr int kShift = 2, kAlt = 3, kCtrl = 5;

// Takes n from 1 to 10 and xterm's modifier number; a combination such as Shift with Ctrl (6)
// gives 0.
uint16_t ModifiedFunctionKey(int n, int modifier) {
  switch (modifier) {
    case 1:
      return key::F(n);
    case kShift:
      return key::ShiftF(n);
    case kCtrl:
      return key::CtrlF(n);
    case kAlt:
      return key::AltF(n);
  }
  return 0;
}

std::vector<KeySequence> MakeXtermSequences() {
  std::vector<KeySequence> out;
  const std::string esc = "\x1b";
  // F1-F4 send SS3 P..S plain and CSI 1;m P..S modified; F5-F10 send CSI n~ and CSI n;m~.
  constexpr std::array<int, 6> kTildeNumbers = {15, 17, 18, 19, 20, 21};
  for (int n = 1; n <= 4; ++n) {
    char final = static_cast<char>('P' + n - 1);
    out.push_back({esc + "O" + final, key::F(n)});
    // F1 to F4 are numbers 11 to 14 in this form.
    out.push_back({esc + "[" + std::to_string(10 + n) + "~", key::F(n)});     // rxvt, PuTTY
    out.push_back({esc + "[[" + static_cast<char>('A' + n - 1), key::F(n)});  // Linux console
    for (int m : {kShift, kAlt, kCtrl}) {
      // Ctrl-F2, for example, is ESC [1;5Q.
      out.push_back({esc + "[1;" + std::to_string(m) + final, ModifiedFunctionKey(n, m)});
    }
  }
  out.push_back({esc + "[[E", key::F(5)});
  for (int n = 5; n <= 10; ++n) {
    // The numbers come from a table because they skip 16: F5 is 15 but F6 is 17.
    std::string number = std::to_string(kTildeNumbers[n - 5]);
    out.push_back({esc + "[" + number + "~", key::F(n)});
    for (int m : {kShift, kAlt, kCtrl}) {
      out.push_back(
          {esc + "[" + number + ";" + std::to_string(m) + "~", ModifiedFunctionKey(n, m)});
    }
  }
  // Cursor keys, in normal (CSI) and application (SS3) mode.
  const std::array<std::pair<char, uint16_t>, 6> kCursor = {{{'A', key::kUp},
                                                             {'B', key::kDown},
                                                             {'C', key::kRight},
                                                             {'D', key::kLeft},
                                                             {'H', key::kHome},
                                                             {'F', key::kEnd}}};
  for (auto [final, k] : kCursor) {
    out.push_back({esc + "[" + final, k});
    out.push_back({esc + "O" + final, k});
    // Shift is dropped here, so Shift-Up acts as Up. Of the Ctrl forms, just Left and Right are
    // listed, below.
    out.push_back({esc + "[1;" + std::to_string(kShift) + final, k});
  }
  out.push_back({esc + "[1;5D", key::kCtrlLeft});
  out.push_back({esc + "[1;5C", key::kCtrlRight});
  // Home and End each appear under two numbers, 1 and 7, 4 and 8, since terminals differ in which
  // they send.
  const std::array<std::pair<int, uint16_t>, 8> kEditing = {{{1, key::kHome},
                                                             {2, key::kIns},
                                                             {3, key::kDel},
                                                             {4, key::kEnd},
                                                             {5, key::kPgUp},
                                                             {6, key::kPgDn},
                                                             {7, key::kHome},
                                                             {8, key::kEnd}}};
  for (auto [number, k] : kEditing) out.push_back({esc + "[" + std::to_string(number) + "~", k});
  out.push_back({esc + "OM", key::kEnter});  // keypad Enter in application mode
  return out;
}

bool IsLetter(uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// A function key is worked out from its number and the other names are looked up in the table. The
// test for both "KEY_F(" and ")" ensures that the length taken for the digits is not negative.
uint16_t PcKeyOfName(std::string_view name) {
  constexpr std::string_view kF = "KEY_F(";
  if (name.starts_with(kF) && name.ends_with(")")) {
    int n = 0;
    std::string_view digits = name.substr(kF.size(), name.size() - kF.size() - 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The digits must fill the parentheses: "KEY_F()" and "KEY_F(5x)" both give 0.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return FunctionKey(n);
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  return 0;
}

// The names in the table without the "KEY_" prefix are the extended ones, so a new entry is sorted
// by its spelling alone. The views point at string literals and stay valid.
std::vector<std::string_view> ExtendedKeyNames() {
  std::vector<std::string_view> names;
  for (const NamedKey& named : kNamedKeys) {
    if (!named.name.starts_with("KEY_")) names.push_back(named.name);
  }
  return names;
}

const std::vector<KeySequence>& XtermKeySequences() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::vector<KeySequence> sequences = MakeXtermSequences();
  return sequences;
}

uint16_t PcKeyOfChar(char32_t c) {
  switch (c) {
    case '\r':
    case '\n':
      return key::kEnter;
    case kEscape:
      return key::kEsc;
    case 0x08:
    case 0x7F:
      return key::kBackspace;
    case '\t':
      return key::kTab;
    case 0x1C:
      return screen::KeyCode(screen::ScanCodeOfChar('\\'), 0x1C);
    case 0x1D:
      return screen::KeyCode(screen::ScanCodeOfChar(']'), 0x1D);
    case 0x1E:
      return screen::KeyCode(screen::ScanCodeOfChar('6'), 0x1E);
    case 0x1F:
      return screen::KeyCode(screen::ScanCodeOfChar('-'), 0x1F);
  }
  // Zero must be caught before the control range, where the formula would turn it into '`', the
  // character before 'a'.
  if (c == 0) return 0;
  if (c < 0x20) {
    // Ctrl+letter: the letter's scan code with the control character.
    return screen::KeyCode(screen::ScanCodeOfChar(static_cast<uint8_t>('a' + c - 1)),
                           static_cast<uint8_t>(c));
  }
  if (c < 0x7F) return screen::CharKey(static_cast<uint8_t>(c));
  int cp437 = screen::UnicodeToCp437(c);
  return cp437 < 0 ? 0 : screen::KeyCode(0, static_cast<uint8_t>(cp437));
}

// Each following byte adds six bits. For E2 82 AC the lead leaves 2, the next byte makes it 0x82
// and the last 0x20AC, the euro sign.
std::optional<char32_t> KeyDecoder::CharacterOfBytes(uint32_t lead,
                                                     const std::function<KeyInput()>& read_now) {
  // The lead byte tells how many bytes follow, and the range of the first of
  // them (which keeps out overlong forms, surrogates and code points above
  // U+10FFFF); the others are 0x80-0xBF.
  int more = 0;
  uint32_t low = 0x80;
  uint32_t high = 0xBF;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A stray following byte, C0, C1 or anything above F4 ends here before read_now is called, so
    // no other input is lost.
    return std::nullopt;
  }
  for (; more > 0; --more) {
    const KeyInput next = read_now();
    if (next.kind != KeyInput::Kind::kByte || next.value < low || next.value > high) {
      // The input that broke the sequence is kept as the next key press: after C3 and then the
      // character 'a', C3 is dropped and 'a' still types. kNone is not kept, as it stands for no
      // input.
      if (next.kind != KeyInput::Kind::kNone) pending_ = next;
      return std::nullopt;
    }
    c = c << 6 | (next.value & 0x3F);
    // The narrowed range holds for the first following byte alone, so it is widened again for the
    // rest.
    low = 0x80;
    high = 0xBF;
  }
  return c;
}

uint16_t KeyDecoder::Decode(KeyInput first, const std::function<KeyInput()>& read_now) {
  switch (first.kind) {
    case KeyInput::Kind::kByte: {
      const std::optional<char32_t> c = CharacterOfBytes(first.value, read_now);
      return c ? PcKeyOfChar(*c) : 0;
    }
    case KeyInput::Kind::kNone:
      return 0;
    case KeyInput::Kind::kCode: {
      // A curses code that the map lacks gives 0, so the key is ignored.
      auto found = codes_.find(static_cast<int>(first.value));
      return found == codes_.end() ? 0 : found->second;
    }
    case KeyInput::Kind::kChar:
      // ESC has to be caught here, since PcKeyOfChar would report the Esc key without looking for
      // Alt+letter or an unknown sequence.
      if (first.value == kEscape) return DecodeAfterEscape(read_now);
      return PcKeyOfChar(static_cast<char32_t>(first.value));
  }
  return 0;
}

// Bytes are joined here rather than in Decode, which returns just a key code and would lose a
// character that has none. Joined and directly reported characters then take the same path.
screen::KeyPress KeyDecoder::DecodePress(KeyInput first,
                                         const std::function<KeyInput()>& read_now) {
  if (first.kind == KeyInput::Kind::kByte) {
    const std::optional<char32_t> c = CharacterOfBytes(first.value, read_now);
    if (!c) return screen::KeyPress{0, 0};
    first = KeyInput{KeyInput::Kind::kChar, *c};
  }
  if (first.kind == KeyInput::Kind::kChar && first.value != kEscape) {
    const auto c = static_cast<char32_t>(first.value);
    if (uint16_t key = PcKeyOfChar(c)) return screen::KeyPress{key, 0};
    // Starting at 0xA0 leaves out the control characters 0x80 to 0x9F; those, like NUL, give an
    // empty key press.
    const bool typable = c >= 0xA0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    return screen::KeyPress{0, typable ? c : 0};
  }
  // What remains is a key code, ESC or no input, none of which carries a character.
  return screen::KeyPress{Decode(first, read_now), 0};
}

uint16_t KeyDecoder::DecodeAfterEscape(const std::function<KeyInput()>& read_now) {
  // Curses gives ESC alone when what follows is no sequence it knows. ESC
  // followed at once by a letter is Alt+letter; by "[" or "O", a sequence
  // that curses does not know, swallowed so that it types nothing.
  KeyInput next = read_now();
  if (next.kind == KeyInput::Kind::kNone) return key::kEsc;
  if (next.kind == KeyInput::Kind::kChar && (next.value == '[' || next.value == 'O')) {
    bool csi = next.value == '[';
    KeyInput more = read_now();
    if (more.kind == KeyInput::Kind::kNone) {
      // ESC and O with nothing after it is Alt+O, which the letter test further down never sees
      // because this branch takes every 'O'. ESC and "[" alone gives no key.
      return csi ? 0 : screen::KeyCode(screen::ScanCodeOfChar('o'), 0);
    }
    // CSI: parameter and intermediate bytes (0x20-0x3F) up to a final byte.
    while (csi && more.kind == KeyInput::Kind::kChar && more.value >= 0x20 && more.value < 0x40) {
      // For an unknown ESC [1;9Z this reads past "1;9" and stops at Z, which is then swallowed as
      // the final byte. After "O" the loop does not run, so a single input is taken.
      more = read_now();
    }
    bool final_byte =
        more.kind == KeyInput::Kind::kChar && more.value >= 0x40 && more.value <= 0x7E;
    // Whatever cut the sequence short, such as a key code or a control character, is not part of
    // it and is kept for the next press.
    if (!final_byte && more.kind != KeyInput::Kind::kNone) pending_ = more;
    return 0;
  }
  if (next.kind == KeyInput::Kind::kChar && IsLetter(next.value)) {
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so both cases give the same Alt key.
    uint8_t lower = static_cast<uint8_t>(next.value | 0x20);
    return screen::KeyCode(screen::ScanCodeOfChar(lower), 0);
  }
  // Anything else, such as a digit after ESC, is a press of its own: Esc is returned now and the
  // digit waits in pending_.
  pending_ = next;
  return key::kEsc;
}

}  // namespace pelko::terminal
