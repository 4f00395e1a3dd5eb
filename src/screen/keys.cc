// US-layout scan codes, so that a typed character reaches the programs as the
// key code a PC keyboard would give for it.
#include "screen/keys.h"

#include <array>

namespace pelko::screen {

namespace {

// Characters by key, in scan-code order; each key's unshifted and shifted character.
struct KeyChars {
  uint8_t scan;
  char plain;
  char shifted;
};
constexpr std::array<KeyChars, 47> kKeys = {{
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
}};

constexpr std::array<uint8_t, 128> MakeScanTable() {
  std::array<uint8_t, 128> table{};
  for (const KeyChars& k : kKeys) {
    table[static_cast<uint8_t>(k.plain)] = k.scan;
    table[static_cast<uint8_t>(k.shifted)] = k.scan;
  }
  table[' '] = 0x39;
  table[8] = scan::kBackspace;
  table[9] = scan::kTab;
  table[13] = scan::kEnter;
  table[27] = scan::kEsc;
  return table;
}
constexpr std::array<uint8_t, 128> kScanOfChar = MakeScanTable();

}  // namespace

uint8_t ScanCodeOfChar(uint8_t character) {
  return character < kScanOfChar.size() ? kScanOfChar[character] : 0;
}

}  // namespace pelko::screen
