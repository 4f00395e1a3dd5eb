/*
 * Checks how terminal input becomes PC key codes, first through the stateless lookups for curses
 * names, typed characters and xterm sequences, then through KeyDecoder. The decoder tests build
 * KeyInput values and hand the decoder a first input plus a callback that supplies whatever is
 * already waiting. One press may read several inputs, and an input read too far stays in the
 * decoder until TakePending collects it. A result of 0 stands for no key throughout.
 */
#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "screen/keys.h"
#include "support/strings.h"

namespace pelko::terminal {
namespace {

using test_support::Hex;
namespace key = screen::key;
using screen::KeyCode;

// Function key numbers run in blocks of twelve: plain from 1, Shift from 13, Ctrl from 25, Alt
// from 49. So KEY_F(30) is 30 - 24, Ctrl-F6. KEY_F(23) would be Shift-F11 and KEY_F(40) lies in
// the block between Ctrl and Alt; both must give 0, as must a number that does not parse.
TEST(TerminalKeysTest, CursesNamesGivePcKeys) {
  struct Case {
    const char* name;
    uint16_t key;
  };
  const Case cases[] = {
      {"KEY_F(1)", key::F(1)},
      {"KEY_F(10)", key::F(10)},
      {"KEY_F(13)", key::ShiftF(1)},
      {"KEY_F(18)", key::ShiftF(6)},
      {"KEY_F(22)", key::ShiftF(10)},
      {"KEY_F(25)", key::CtrlF(1)},
      {"KEY_F(30)", key::CtrlF(6)},
      {"KEY_F(34)", key::CtrlF(10)},
      {"KEY_F(49)", key::AltF(1)},
      {"KEY_F(23)", 0},
      {"KEY_F(40)", 0},
      {"KEY_F(x)", 0},
      {"KEY_UP", key::kUp},
      {"KEY_DOWN", key::kDown},
      {"KEY_LEFT", key::kLeft},
      {"KEY_RIGHT", key::kRight},
      {"KEY_HOME", key::kHome},
      {"KEY_END", key::kEnd},
      {"KEY_FIND", key::kHome},
      {"KEY_SELECT", key::kEnd},
      {"KEY_PPAGE", key::kPgUp},
      {"KEY_NPAGE", key::kPgDn},
      {"KEY_IC", key::kIns},
      {"KEY_DC", key::kDel},
      {"KEY_BACKSPACE", key::kBackspace},
      {"KEY_ENTER", key::kEnter},
      {"kLFT5", key::kCtrlLeft},
      {"kRIT5", key::kCtrlRight},
      {"KEY_RESIZE", 0},
      {"kUP3", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(PcKeyOfName(c.name)), Hex(c.key)) << c.name;
  }
}

// A key code holds the scan code in its high byte and the character in its low byte. 'a' and 'A'
// share scan code 0x1E and differ only below it: 0x1E61 and 0x1E41. A character outside CP437
// gives 0, as does the null character.
TEST(TerminalKeysTest, TypedCharactersGiveUsLayoutScanCodes) {
  struct Case {
    char32_t c;
    uint16_t key;
  };
  const Case cases[] = {
      {'\r', key::kEnter},
      {'\n', key::kEnter},
      {27, key::kEsc},
      {0x7F, key::kBackspace},
      {0x08, key::kBackspace},
      {'\t', key::kTab},
      {'a', 0x1E61},
      {'A', 0x1E41},
      {'r', 0x1372},
      {'1', 0x0231},
      {' ', 0x3920},
      {'~', 0x297E},
      {3, 0x2E03},   // Ctrl-C under raw(): just a key
      {26, 0x2C1A},  // Ctrl-Z
      {U'é', KeyCode(0, 130)},
      {U'ü', KeyCode(0, 0x81)},
      {U'░', KeyCode(0, 0xB0)},
      // CP437's characters of the control range come without a scan code,
      // which tells them from Ctrl+letter, Enter and Esc.
      {U'☺', KeyCode(0, 1)},
      {U'♪', KeyCode(0, 13)},
      {U'←', KeyCode(0, 27)},
      {U'€', 0},
      {U'日', 0},
      {0, 0},
  };
  for (const Case& c : cases) {
    // The cast shortens only the label of a failure, and the characters listed here all fit in 16
    // bits.
    EXPECT_EQ(Hex(PcKeyOfChar(c.c)), Hex(c.key)) << "U+" << Hex(static_cast<uint16_t>(c.c));
  }
}

// Every xterm sequence the backend adds stands for the key of its name.
TEST(TerminalKeysTest, XtermSequencesCoverModifiedKeys) {
  struct Case {
    const char* bytes;
    uint16_t key;
  };
  // The number after the semicolon is the modifier: 2 for Shift, 3 for Alt, 5 for Ctrl. ESC [17;5~
  // is therefore Ctrl-F6, where ESC [17~ is F6. Several keys appear in more than one form because
  // terminals and their modes differ in what they send.
  const Case cases[] = {
      {"\x1bOP", key::F(1)},          {"\x1b[17~", key::F(6)},
      {"\x1b[21~", key::F(10)},       {"\x1b[1;2Q", key::ShiftF(2)},
      {"\x1b[17;2~", key::ShiftF(6)}, {"\x1b[21;2~", key::ShiftF(10)},
      {"\x1b[1;5P", key::CtrlF(1)},   {"\x1b[17;5~", key::CtrlF(6)},
      {"\x1b[21;5~", key::CtrlF(10)}, {"\x1b[17;3~", key::AltF(6)},
      {"\x1b[1;5D", key::kCtrlLeft},  {"\x1b[1;5C", key::kCtrlRight},
      {"\x1b[1~", key::kHome},        {"\x1b[4~", key::kEnd},
      {"\x1bOH", key::kHome},         {"\x1bOF", key::kEnd},
      {"\x1b[H", key::kHome},         {"\x1b[F", key::kEnd},
      {"\x1b[5~", key::kPgUp},        {"\x1b[6~", key::kPgDn},
      {"\x1b[2~", key::kIns},         {"\x1b[3~", key::kDel},
      {"\x1bOD", key::kLeft},         {"\x1b[A", key::kUp},
      {"\x1b[[A", key::F(1)},         {"\x1b[[E", key::F(5)},
  };
  const std::vector<KeySequence>& sequences = XtermKeySequences();
  for (const Case& c : cases) {
    auto found = std::find_if(sequences.begin(), sequences.end(),
                              [&](const KeySequence& s) { return s.bytes == c.bytes; });
    // This has to end the test on a miss, since the next line dereferences found. The message
    // skips the first byte so that a failure prints no live escape sequence to the terminal.
    ASSERT_NE(found, sequences.end()) << "ESC" << (c.bytes + 1);
    EXPECT_EQ(Hex(found->key), Hex(c.key)) << "ESC" << (c.bytes + 1);
  }
  // Each pair is compared once. The search above stops at its first match, so a second entry with
  // the same bytes but another key would go unnoticed there.
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    for (std::size_t j = i + 1; j < sequences.size(); ++j) {
      EXPECT_NE(sequences[i].bytes, sequences[j].bytes)
          << "listed twice: ESC" << (sequences[i].bytes.c_str() + 1);
    }
  }
}

KeyInput Char(char32_t c) {
  return {KeyInput::Kind::kChar, static_cast<uint32_t>(c)};
}
// The kind keeps curses codes apart from characters of the same value: 0403 is 259, which as a
// character would be U+0103.
KeyInput Code(int code) {
  return {KeyInput::Kind::kCode, static_cast<uint32_t>(code)};
}

// Decodes one key press from first and a script of input already waiting.
struct Decoded {
  uint16_t key;
  // Input the decoder read but did not use for this key; empty when it used all it read.
  std::optional<KeyInput> pending;
  // How much of the script was never read, which shows where a sequence was taken to end.
  std::size_t left;
};
// The script is taken by value, so reading it leaves the caller's copy alone. Pending input is
// collected after the decode and returned, not fed back, so a decoder reused for the next script
// starts without leftovers.
Decoded DecodeScript(KeyDecoder& decoder, KeyInput first, std::deque<KeyInput> waiting) {
  uint16_t key = decoder.Decode(first, [&] {
    // A default KeyInput tells the decoder that nothing is waiting, which is how a lone Esc is
    // told from the start of a sequence.
    if (waiting.empty()) return KeyInput{};
    KeyInput next = waiting.front();
    waiting.pop_front();
    return next;
  });
  return {key, decoder.TakePending(), waiting.size()};
}

// Alt codes carry the letter's scan code and a zero character, so the letter's case makes no
// difference: Alt-X is 0x2D00.
TEST(TerminalKeysTest, EscAloneIsEscAndEscWithALetterIsAlt) {
  KeyDecoder decoder;
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(27), {}).key), Hex(key::kEsc));
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(27), {Char('r')}).key), Hex(key::kAltR));
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(27), {Char('R')}).key), Hex(key::kAltR));
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(27), {Char('a')}).key), Hex(key::kAltA));
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(27), {Char('x')}).key), Hex(KeyCode(0x2D, 0)));
  // ESC O also begins sequences such as ESC O P. With nothing waiting after the O, it has to be
  // Alt-O.
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(27), {Char('O')}).key), Hex(KeyCode(0x18, 0)));
}

TEST(TerminalKeysTest, WhatFollowsEscAndIsNoLetterIsTheNextKey) {
  KeyDecoder decoder;
  Decoded d = DecodeScript(decoder, Char(27), {Char('1')});
  EXPECT_EQ(Hex(d.key), Hex(key::kEsc));
  // An empty optional never equals a value, so this checks both that something is pending and what
  // it is.
  EXPECT_EQ(d.pending, Char('1'));
  d = DecodeScript(decoder, Char(27), {Char(27)});
  EXPECT_EQ(Hex(d.key), Hex(key::kEsc));
  EXPECT_EQ(d.pending, Char(27));
  d = DecodeScript(decoder, Char(27), {Code(0403)});
  EXPECT_EQ(Hex(d.key), Hex(key::kEsc));
  EXPECT_EQ(d.pending, Code(0403));
}

TEST(TerminalKeysTest, UnknownSequencesTypeNothing) {
  KeyDecoder decoder;
  // ESC [ 1 ; 7 D (Ctrl-Alt-Left), unknown to curses: swallowed whole.
  Decoded d = DecodeScript(decoder, Char(27),
                           {Char('['), Char('1'), Char(';'), Char('7'), Char('D'), Char('x')});
  EXPECT_EQ(d.key, 0);
  EXPECT_FALSE(d.pending);
  EXPECT_EQ(d.left, 1u) << "the x after the sequence is the next key";
  // With a character after it, ESC O is a sequence, and an unknown one takes its final z along
  // instead of typing it.
  d = DecodeScript(decoder, Char(27), {Char('O'), Char('z')});
  EXPECT_EQ(d.key, 0);
  EXPECT_EQ(d.left, 0u);
}

// The code numbers mean only what the map says. A code missing from it gives 0 until SetCode adds
// it, and characters bypass the map.
TEST(TerminalKeysTest, CursesCodesGoThroughTheTerminalsMap) {
  KeyDecoder decoder({{0410, key::F(1)}, {0567, key::kCtrlLeft}});
  EXPECT_EQ(Hex(DecodeScript(decoder, Code(0410), {}).key), Hex(key::F(1)));
  EXPECT_EQ(Hex(DecodeScript(decoder, Code(0567), {}).key), Hex(key::kCtrlLeft));
  EXPECT_EQ(DecodeScript(decoder, Code(0777), {}).key, 0) << "unknown codes are ignored";
  decoder.SetCode(0777, key::kDel);
  EXPECT_EQ(Hex(DecodeScript(decoder, Code(0777), {}).key), Hex(key::kDel));
  EXPECT_EQ(Hex(DecodeScript(decoder, Char(U'é'), {}).key), Hex(KeyCode(0, 130)));
}

// A press carries either a key code or the typed character, and a control or surrogate that yields
// neither leaves both at 0.
TEST(TerminalKeysTest, TypedCharactersCp437LacksComeAsTypedText) {
  KeyDecoder decoder({{0410, key::F(1)}});
  auto none = [] { return KeyInput{}; };
  struct Case {
    KeyInput input;
    screen::KeyPress want;
  } cases[] = {
      {Char(U'a'), {screen::CharKey('a'), 0}},  // key codes exactly as before
      {Char(U'é'), {KeyCode(0, 130), 0}},
      {Char(U'\r'), {key::kEnter, 0}},
      {Code(0410), {key::F(1), 0}},
      {Char(U'日'), {0, U'日'}},    // no key code, the character
      {Char(0x0301), {0, 0x0301}},  // a combining mark as well
      {Char(0x0085), {0, 0}},       // a C1 control: nothing
      {Char(0xD800), {0, 0}},       // a surrogate: nothing
  };
  for (const Case& c : cases) {
    screen::KeyPress got = decoder.DecodePress(c.input, none);
    EXPECT_EQ(Hex(got.code), Hex(c.want.code)) << c.input.value;
    EXPECT_EQ(static_cast<uint32_t>(got.text), static_cast<uint32_t>(c.want.text)) << c.input.value;
  }
}

KeyInput Byte(uint8_t b) {
  return {KeyInput::Kind::kByte, b};
}

// The terminal's bytes as one read gives them, turned into key presses the
// way the display does: a press at a time, the input a press left over
// first.
std::vector<screen::KeyPress> PressesOf(std::deque<KeyInput> input) {
  KeyDecoder decoder({{0410, key::F(1)}});
  // The queue is captured by reference, so the loop and the decoder draw from the same input and
  // nothing is read twice.
  auto read_now = [&input] {
    if (input.empty()) return KeyInput{};
    KeyInput next = input.front();
    input.pop_front();
    return next;
  };
  std::vector<screen::KeyPress> presses;
  for (;;) {
    // Leftover input is older than anything still queued; taking it later would swap keys. The
    // loop ends only when both are used up.
    std::optional<KeyInput> first = decoder.TakePending();
    if (!first) {
      if (input.empty()) break;
      first = read_now();
    }
    const screen::KeyPress press = decoder.DecodePress(*first, read_now);
    // A press with neither code nor text is dropped input, so it is left out of the result and the
    // expected lists hold real keys only.
    if (press.code != 0 || press.text != 0) presses.push_back(press);
  }
  return presses;
}

// C3 A9 joins to 0xE9, é, which is 130 in CP437. ED A0 80 would be the surrogate U+D800 and C0 80
// a zero spread over two bytes, so both are dropped. What interrupts an unfinished character must
// still arrive as its own key.
TEST(TerminalKeysTest, UtfEightIsPutTogetherAndOnlyItsInvalidBytesAreDropped) {
  const screen::KeyPress b{screen::CharKey('B'), 0};
  const screen::KeyPress c{screen::CharKey('C'), 0};
  struct Case {
    const char* name;
    std::deque<KeyInput> input;
    std::vector<screen::KeyPress> want;
  } cases[] = {
      {"two bytes in code page 437", {Byte(0xC3), Byte(0xA9)}, {{KeyCode(0, 130), 0}}},
      {"three bytes, typed text", {Byte(0xE6), Byte(0x97), Byte(0xA5)}, {{0, U'日'}}},
      {"four bytes", {Byte(0xF0), Byte(0x9F), Byte(0x98), Byte(0x80)}, {{0, 0x1F600}}},
      {"an encoded surrogate", {Byte(0xED), Byte(0xA0), Byte(0x80), Char('B'), Char('C')}, {b, c}},
      {"a byte no character begins with", {Byte(0xFF), Char('B'), Char('C')}, {b, c}},
      {"an overlong form", {Byte(0xC0), Byte(0x80), Char('B')}, {b}},
      {"a character cut short", {Byte(0xE6), Byte(0x97), Char('B')}, {b}},
      {"a lone continuation", {Byte(0x80), Byte(0xC3), Byte(0xA9)}, {{KeyCode(0, 130), 0}}},
      {"a function key after it", {Byte(0xE6), Code(0410), Char('B')}, {{key::F(1), 0}, b}},
      {"Enter after it", {Byte(0xFF), Char('\r')}, {{key::kEnter, 0}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::vector<screen::KeyPress> got = PressesOf(k.input);
    // Stops before the loop below could index past the end of the shorter list.
    ASSERT_EQ(got.size(), k.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(Hex(got[i].code), Hex(k.want[i].code)) << i;
      EXPECT_EQ(static_cast<uint32_t>(got[i].text), static_cast<uint32_t>(k.want[i].text)) << i;
    }
  }
  // Thirty-six letters after an invalid byte are all typed.
  std::deque<KeyInput> long_run = {Byte(0xFF)};
  // The letters start over after z, so the last ten are a to j.
  for (int i = 0; i < 36; ++i) long_run.push_back(Char('a' + i % 26));
  EXPECT_EQ(PressesOf(long_run).size(), 36u);
}

}  // namespace
}  // namespace pelko::terminal
