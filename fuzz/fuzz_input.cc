/*
 * Cuts one fuzz input into fields and key codes, and keeps a run's files in one directory.
 * InputReader consumes its view from the front, so the order of its calls decides which bytes each
 * field gets. DecodeKeys looks up named keys in a table built at compile time. The file helpers
 * all reach the directory through ScratchDirectory, whose first call makes it, so they need no
 * setup call.
 */
#include "fuzz_input.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "screen/keys.h"

namespace pelko::fuzz {

namespace key = screen::key;

uint8_t InputReader::Byte() {
  if (rest_.empty()) return 0;
  uint8_t b = static_cast<uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return b;
}

std::string InputReader::Section() {
  // Two statements, because the low byte must be read first and the operands of a single | have no
  // fixed order.
  std::size_t length = Byte();
  length |= static_cast<std::size_t>(Byte()) << 8;
  // After 05 00 with two bytes left, 5 is cut to 2, which keeps remove_prefix within the view.
  length = std::min(length, rest_.size());
  std::string section(rest_.substr(0, length));
  rest_.remove_prefix(length);
  return section;
}

std::string InputReader::Rest() {
  std::string rest(rest_);
  rest_ = {};
  return rest;
}

namespace {

constexpr auto kNamedKeys = [] {
  std::array<uint16_t, 17 + 40 + 1> keys{
      key::kEsc,  key::kEnter, key::kBackspace, key::kTab,      key::kAltR,      key::kHome,
      key::kUp,   key::kPgUp,  key::kLeft,      key::kRight,    key::kEnd,       key::kDown,
      key::kPgDn, key::kIns,   key::kDel,       key::kCtrlLeft, key::kCtrlRight,
  };
  for (int n = 1; n <= 10; ++n) {
    // Indices 0-16 are filled above, so F1 lands on 17, Shift-F1 on 27, Ctrl-F1 on 37 and Alt-F1
    // on 47.
    keys[static_cast<std::size_t>(16 + n)] = key::F(n);
    keys[static_cast<std::size_t>(26 + n)] = key::ShiftF(n);
    keys[static_cast<std::size_t>(36 + n)] = key::CtrlF(n);
    keys[static_cast<std::size_t>(46 + n)] = key::AltF(n);
  }
  keys[57] = key::kAltA;  // last, so that the indices before keep their keys
  return keys;
}();

}  // namespace

std::vector<uint16_t> DecodeKeys(std::string_view bytes) {
  std::vector<uint16_t> keys;
  for (std::size_t i = 0; i < bytes.size() && keys.size() < kMaxKeys; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b < 0x80) {
      keys.push_back(screen::CharKey(b));
    } else if (b < 0xF0) {
      // 112 byte values share 58 entries, so the index wraps: 0xB9 gives Alt-A at 57, 0xBA gives
      // Esc again.
      keys.push_back(kNamedKeys[(b - 0x80u) % kNamedKeys.size()]);
    } else {
      uint8_t scan = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : 0;
      uint8_t character = i + 2 < bytes.size() ? static_cast<uint8_t>(bytes[i + 2]) : 0;
      keys.push_back(screen::KeyCode(scan, character));
      // With the loop's own step this uses up three bytes for one key.
      i += 2;
    }
  }
  return keys;
}

std::vector<uint16_t> ClosingKeys() {
  // Esc closes a prompt, a message, a menu; in the main loop it asks whether
  // to leave, which Y answers; F10 signs.
  return {key::kEsc,
          key::kEsc,
          key::kEsc,
          key::F(10),
          screen::CharKey('Y'),
          key::kEsc,
          screen::CharKey('Y'),
          key::kEsc,
          screen::CharKey('Y')};
}

namespace {

// Made once per process and removed at its normal exit.
struct Scratch {
  Scratch() {
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pelko-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the slash can only be added
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      abort();
    }
    path = pattern + "/";
  }
  ~Scratch() {
    std::error_code error;
    // The error_code form does not throw on a file system error, which would terminate the process
    // from a destructor.
    std::filesystem::remove_all(path, error);
  }
  std::string path;
};

}  // namespace

const std::string& ScratchDirectory() {
  // abort skips this object's destructor, so a run stopped by Check leaves its files on disk.
  static const Scratch scratch;
  return scratch.path;
}

void ClearScratchDirectory() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory(), error)) {
    // Only the entries go; the directory must stay, since its stored path serves the whole
    // process.
    std::filesystem::remove_all(entry.path(), error);
  }
}

std::string WriteScratchFile(std::string_view name, std::string_view bytes) {
  std::string path = ScratchDirectory() + std::string(name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadScratchFile(std::string_view name) {
  std::ifstream file(ScratchDirectory() + std::string(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ScratchHasTemporary() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory(), error)) {
    if (entry.path().filename().string().starts_with('.')) return true;
  }
  return false;
}

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

std::string OptionArgument(uint8_t flags, std::string_view letters) {
  std::string options;
  for (std::size_t bit = 0; bit < letters.size() && bit < 8; ++bit) {
    // Flags 0x25 with "ADMPS" give "-AM": bits 0 and 2 pick letters, and bit 5 lies past the last
    // one.
    if ((flags & (1u << bit)) != 0) options += letters[bit];
  }
  return options.empty() ? options : "-" + options;
}

}  // namespace pelko::fuzz
