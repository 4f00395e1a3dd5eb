#include "base/normal_forms.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/strings.h"

namespace pelko {

namespace {

// The code points of the table: below the combining diacritical marks (all
// of Latin-1 and Latin Extended), and Greek and Cyrillic without their
// combining marks. None of them is the second of a canonical composition,
// so the NFC of a text of them, folded or not, is the NFC of each one in
// turn; one that a combining mark follows may compose with it, and goes to
// utf8proc with the marks.
constexpr char32_t kTableEnd = 0x530;
bool InTableRange(char32_t c) {
  return c < 0x300 || (c >= 0x370 && c < 0x483) || (c >= 0x48A && c < kTableEnd);
}

constexpr utf8proc_option_t kCompose =
    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
constexpr utf8proc_option_t kFold =
    static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);

std::optional<std::string> Mapped(std::string_view text, utf8proc_option_t options) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &mapped, options);
  if (n < 0) return std::nullopt;
  std::string result(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(n));
  std::free(mapped);
  return result;
}

// What each code point of the table's range maps to on its own (at most
// three code points); unusable for one whose mapping is longer or depends
// on its neighbours (none should be, but utf8proc decides).
struct Mapping {
  std::array<char, 7> bytes{};
  uint8_t size = 0;
  bool usable = false;
  bool same = false;  // usable, and the code point's own bytes
};
struct CodePointTable {
  std::array<Mapping, kTableEnd> mapped;
  // Each ASCII character's one byte, when every one of them maps to one
  // (true of both tables); a run of ASCII then maps through this alone.
  std::array<char, 128> ascii{};
  bool ascii_single = false;
  // Every ASCII character maps to itself (NFC), or every one but A to Z,
  // which map to a to z (folding): eight bytes are then mapped at once.
  bool ascii_same = false;
  bool ascii_lowered = false;
};

CodePointTable MakeTable(utf8proc_option_t options) {
  CodePointTable table;
  for (char32_t c = 0; c < kTableEnd; ++c) {
    if (!InTableRange(c) ||
        utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->combining_class != 0) {
      continue;
    }
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
    const std::optional<std::string> one =
        Mapped(std::string_view(reinterpret_cast<const char*>(bytes), n), options);
    if (!one || one->size() > table.mapped[c].bytes.size()) continue;
    Mapping& mapping = table.mapped[c];
    std::copy(one->begin(), one->end(), mapping.bytes.begin());
    mapping.size = static_cast<uint8_t>(one->size());
    mapping.usable = true;
    mapping.same = *one == std::string_view(reinterpret_cast<const char*>(bytes), n);
  }
  table.ascii_single = true;
  table.ascii_same = true;
  table.ascii_lowered = true;
  for (char32_t c = 0; c < 128; ++c) {
    table.ascii_single = table.ascii_single && table.mapped[c].size == 1;
    table.ascii[c] = table.mapped[c].bytes[0];
    const char lowered =
        c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    table.ascii_same = table.ascii_same && table.mapped[c].same;
    table.ascii_lowered = table.ascii_lowered && table.ascii_single && table.ascii[c] == lowered;
  }
  return table;
}

// Where the run of ASCII from `at` ends that maps byte by byte: each byte
// of it ASCII with an ASCII byte after it (the last ASCII byte before
// another character may compose with marks that follow, so it is no part
// of the run). Eight bytes at a time where the text allows.
std::size_t AsciiRunEnd(std::string_view text, std::size_t at) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  while (at + 9 <= text.size()) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & kHighBits) != 0 || static_cast<uint8_t>(text[at + 8]) >= 0x80) break;
    at += 8;
  }
  while (at + 1 < text.size() && static_cast<uint8_t>(text[at]) < 0x80 &&
         static_cast<uint8_t>(text[at + 1]) < 0x80) {
    ++at;
  }
  return at;
}

// The next code point of text at `at` and its length; a length of 0 for a
// byte that starts no valid character.
struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;
};
Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto byte = static_cast<uint8_t>(text[at]);
  if (byte < 0x80) return {byte, 1};
  // Two bytes hold all of the table's range: decoded here.
  if (byte >= 0xC2 && byte < 0xE0 && at + 1 < text.size()) {
    const auto second = static_cast<uint8_t>(text[at + 1]);
    if ((second & 0xC0) == 0x80)
      return {static_cast<char32_t>((byte & 0x1F) << 6 | (second & 0x3F)), 2};
  }
  utf8proc_int32_t c = 0;
  const utf8proc_ssize_t n =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                       static_cast<utf8proc_ssize_t>(text.size() - at), &c);
  if (n <= 0) return {};
  return {static_cast<char32_t>(c), static_cast<std::size_t>(n)};
}

// Is the text its own mapping? Every code point of it ASCII, or two bytes
// of the table mapped to themselves; then no mark follows any of them, and
// nothing composes. Most lines of a collection are, for NFC.
bool MapsToItself(std::string_view text, const CodePointTable& table) {
  constexpr uint64_t kHighBits = 0x8080808080808080;
  std::size_t at = 0;
  while (at < text.size()) {
    if (at + 8 <= text.size()) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + at, sizeof word);
      if ((word & kHighBits) == 0) {
        for (std::size_t i = 0; !table.ascii_same && i < 8; ++i) {
          if (!table.mapped[static_cast<uint8_t>(text[at + i])].same) return false;
        }
        at += 8;
        continue;
      }
    }
    const auto byte = static_cast<uint8_t>(text[at]);
    if (byte < 0x80) {
      if (!table.mapped[byte].same) return false;
      ++at;
      continue;
    }
    const Decoded d = DecodeAt(text, at);
    if (d.length != 2 || d.code_point >= kTableEnd || !table.mapped[d.code_point].same)
      return false;
    at += 2;
  }
  return true;
}

// The most bytes the table maps one byte of text to (ASCII mapped to up to
// seven bytes), so that the output has room before it is written.
constexpr std::size_t kMostBytesPerByte = 7;

// The text mapped through the table where it can be, through utf8proc
// where it cannot: a run of code points outside the table, with the one
// before it (which its marks may compose with), is mapped whole. The table's
// bytes are written straight into room made for them beforehand.
std::optional<std::string> MapText(std::string_view text, const CodePointTable& table,
                                   utf8proc_option_t options) {
  if (MapsToItself(text, table)) return std::string(text);
  auto tabled = [&table](const Decoded& d) {
    return d.length > 0 && d.code_point < kTableEnd && table.mapped[d.code_point].usable;
  };
  std::string result;
  std::size_t used = 0;
  // Room for what the rest of the text, from `from`, may become.
  auto make_room = [&](std::size_t from) {
    result.resize(used + (text.size() - from) * kMostBytesPerByte + 8);
  };
  make_room(0);
  std::size_t at = 0;
  Decoded here = at < text.size() ? DecodeAt(text, at) : Decoded{};
  auto ascii_run = [&](std::size_t i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    return i + 1 < text.size() && byte < 0x80 && static_cast<uint8_t>(text[i + 1]) < 0x80 &&
           table.mapped[byte].size == 1;
  };
  while (at < text.size()) {
    // ASCII followed by ASCII, most of nearly any text, maps byte by byte.
    if (table.ascii_single && ascii_run(at)) {
      const std::size_t end = AsciiRunEnd(text, at);
      char* out = result.data() + used;
      std::size_t i = at;
      if (table.ascii_same || table.ascii_lowered) {
        for (; i + 8 <= end; i += 8, out += 8) {
          uint64_t word = 0;
          std::memcpy(&word, text.data() + i, sizeof word);
          if (table.ascii_lowered) word = LoweredAsciiWord(word);
          std::memcpy(out, &word, sizeof word);
        }
      }
      for (; i < end; ++i) *out++ = table.ascii[static_cast<uint8_t>(text[i])];
      used += end - at;
      at = end;
      here = DecodeAt(text, at);
    } else if (ascii_run(at)) {
      do {
        result[used++] = table.mapped[static_cast<uint8_t>(text[at])].bytes[0];
        ++at;
      } while (ascii_run(at));
      here = DecodeAt(text, at);
    }
    if (here.length == 0) return std::nullopt;
    const std::size_t next_at = at + here.length;
    const Decoded next = next_at < text.size() ? DecodeAt(text, next_at) : Decoded{0, 1};
    if (tabled(here) && (next_at >= text.size() || tabled(next))) {
      const Mapping& mapping = table.mapped[here.code_point];
      std::memcpy(result.data() + used, mapping.bytes.data(), mapping.bytes.size());
      used += mapping.size;
      at = next_at;
      here = next;
      continue;
    }
    // Up to the next code point that the table holds.
    std::size_t end = next_at;
    Decoded after = next;
    while (end < text.size() && !tabled(after)) {
      if (after.length == 0) return std::nullopt;
      end += after.length;
      after = end < text.size() ? DecodeAt(text, end) : Decoded{};
    }
    std::optional<std::string> part = Mapped(text.substr(at, end - at), options);
    if (!part) return std::nullopt;
    // utf8proc's part may be longer than any table mapping of its bytes.
    result.resize(used);
    result += *part;
    used = result.size();
    make_room(end);
    at = end;
    here = after;
  }
  result.resize(used);
  return result;
}

const CodePointTable& ComposeTable() {
  static const CodePointTable table = MakeTable(kCompose);
  return table;
}

}  // namespace

std::optional<std::string> ComposedText(std::string_view text) {
  return MapText(text, ComposeTable(), kCompose);
}

bool IsOwnComposedText(std::string_view text) {
  return MapsToItself(text, ComposeTable());
}

std::optional<std::string> CaseFoldedText(std::string_view text) {
  static const CodePointTable table = MakeTable(kFold);
  return MapText(text, table, kFold);
}

}  // namespace pelko
