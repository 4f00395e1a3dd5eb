// What every fuzz target shares: a per-process scratch directory for the
// files a run reads and writes, the split of one input into sections, and
// the decoding of bytes into a bounded key script.
//
// Sections: each is a 2-byte length (least-significant byte first) followed
// by that many bytes; a length beyond the input's end takes what is left, and
// sections after the end are empty. So every input is valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::fuzz {

// Reads an input front to back.
class InputReader {
 public:
  InputReader(const uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, 0 after the end.
  uint8_t Byte();
  // The next length-prefixed section.
  std::string Section();
  // Everything not read yet.
  std::string Rest();

 private:
  std::string_view rest_;
};

// The longest key script a fuzz input can give, so that every run ends.
inline constexpr std::size_t kMaxKeys = 200;

// Decodes bytes into at most kMaxKeys key codes, byte by byte:
//   0x00-0x7F  the character typed (its US-layout scan code and the byte),
//   0x80-0xEF  a named key (Esc, Enter, cursor and function keys with their
//              Shift, Ctrl and Alt forms, Alt-R, Alt-A), taken from a table
//              by index,
//   0xF0-0xFF  the next two bytes as an arbitrary code (scan code first).
std::vector<uint16_t> DecodeKeys(std::string_view bytes);

// Keys that leave any window and the main loop of either program, for the
// end of a script that should finish a run properly.
std::vector<uint16_t> ClosingKeys();

// The option argument "-XY.." of the letters whose bits are set in flags
// (bit k for letters[k]), or "" when none is.
std::string OptionArgument(uint8_t flags, std::string_view letters);

// The process's scratch directory, made on the first call (mkdtemp under
// TMPDIR or /tmp) and reused; ends in '/'.
const std::string& ScratchDirectory();
// Removes everything in the scratch directory, so each input starts clean.
void ClearScratchDirectory();
// Writes bytes to the scratch directory's file name; returns its full path.
std::string WriteScratchFile(std::string_view name, std::string_view bytes);
// The file's bytes ("" when it cannot be read).
std::string ReadScratchFile(std::string_view name);
// Whether the scratch directory holds a file whose name starts with '.': a
// temporary of an atomic rewrite that was left behind.
bool ScratchHasTemporary();
// Prints what failed and aborts, so that libFuzzer keeps the input.
void Check(bool condition, const char* what);

}  // namespace pelko::fuzz
