// PC key codes: scan code in the high byte, character code in the low byte.
// Keys without a character (function and cursor keys, Alt combinations) have
// character code 0.
#pragma once

#include <cstdint>

namespace pelko::screen {

constexpr uint16_t KeyCode(uint8_t scan, uint8_t character) {
  return static_cast<uint16_t>(scan << 8 | character);
}
constexpr uint8_t ScanOf(uint16_t key) {
  return static_cast<uint8_t>(key >> 8);
}
constexpr uint8_t CharOf(uint16_t key) {
  return static_cast<uint8_t>(key & 0xFF);
}

namespace scan {
inline constexpr uint8_t kEsc = 0x01;
inline constexpr uint8_t kBackspace = 0x0E;
inline constexpr uint8_t kTab = 0x0F;
inline constexpr uint8_t kEnter = 0x1C;
inline constexpr uint8_t kAltR = 0x13;
inline constexpr uint8_t kAltA = 0x1E;
inline constexpr uint8_t kF1 = 0x3B;       // F1 to F10: 0x3B to 0x44
inline constexpr uint8_t kShiftF1 = 0x54;  // Shift-F1 to Shift-F10: 0x54 to 0x5D
inline constexpr uint8_t kCtrlF1 = 0x5E;   // Ctrl-F1 to Ctrl-F10: 0x5E to 0x67
inline constexpr uint8_t kAltF1 = 0x68;    // Alt-F1 to Alt-F10: 0x68 to 0x71
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPgUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPgDn = 0x51;
inline constexpr uint8_t kIns = 0x52;
inline constexpr uint8_t kDel = 0x53;
inline constexpr uint8_t kCtrlLeft = 0x73;
inline constexpr uint8_t kCtrlRight = 0x74;
}  // namespace scan

// Whole key codes of the keys the programs name.
namespace key {
inline constexpr uint16_t kEsc = KeyCode(scan::kEsc, 27);
inline constexpr uint16_t kEnter = KeyCode(scan::kEnter, 13);
inline constexpr uint16_t kBackspace = KeyCode(scan::kBackspace, 8);
inline constexpr uint16_t kTab = KeyCode(scan::kTab, 9);
inline constexpr uint16_t kAltR = KeyCode(scan::kAltR, 0);
inline constexpr uint16_t kAltA = KeyCode(scan::kAltA, 0);
inline constexpr uint16_t kHome = KeyCode(scan::kHome, 0);
inline constexpr uint16_t kUp = KeyCode(scan::kUp, 0);
inline constexpr uint16_t kPgUp = KeyCode(scan::kPgUp, 0);
inline constexpr uint16_t kLeft = KeyCode(scan::kLeft, 0);
inline constexpr uint16_t kRight = KeyCode(scan::kRight, 0);
inline constexpr uint16_t kEnd = KeyCode(scan::kEnd, 0);
inline constexpr uint16_t kDown = KeyCode(scan::kDown, 0);
inline constexpr uint16_t kPgDn = KeyCode(scan::kPgDn, 0);
inline constexpr uint16_t kIns = KeyCode(scan::kIns, 0);
inline constexpr uint16_t kDel = KeyCode(scan::kDel, 0);
inline constexpr uint16_t kCtrlLeft = KeyCode(scan::kCtrlLeft, 0);
inline constexpr uint16_t kCtrlRight = KeyCode(scan::kCtrlRight, 0);
// n from 1 to 10.
constexpr uint16_t F(int n) {
  return KeyCode(static_cast<uint8_t>(scan::kF1 + n - 1), 0);
}
constexpr uint16_t ShiftF(int n) {
  return KeyCode(static_cast<uint8_t>(scan::kShiftF1 + n - 1), 0);
}
constexpr uint16_t CtrlF(int n) {
  return KeyCode(static_cast<uint8_t>(scan::kCtrlF1 + n - 1), 0);
}
constexpr uint16_t AltF(int n) {
  return KeyCode(static_cast<uint8_t>(scan::kAltF1 + n - 1), 0);
}
}  // namespace key

// Enter, Esc and Backspace are keys with a scan code. A typed character
// that is the CP437 glyph of the same byte (♪ of 13, ← of 27) comes
// without one and is none of these keys.
constexpr bool IsControlKey(uint16_t key, uint8_t character) {
  return CharOf(key) == character && ScanOf(key) != 0;
}
constexpr bool IsEnterKey(uint16_t key) {
  return IsControlKey(key, 13);
}
constexpr bool IsEscKey(uint16_t key) {
  return IsControlKey(key, 27);
}
constexpr bool IsBackspaceKey(uint16_t key) {
  return IsControlKey(key, 8);
}

// The US-layout scan code of a printable ASCII character (0 when it has none),
// so that typed characters carry the scan code a PC keyboard would give.
uint8_t ScanCodeOfChar(uint8_t character);
// The key code of a typed character: its scan code and the character.
inline uint16_t CharKey(uint8_t character) {
  return KeyCode(ScanCodeOfChar(character), character);
}

}  // namespace pelko::screen
