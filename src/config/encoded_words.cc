/*
 * Turns header text into UTF-8 by scanning it once from left to right. At each position the
 * scanner asks whether a complete encoded word starts there; if so the word's frame is parsed, its
 * character set looked up, its Q or B text turned into bytes and those bytes converted to UTF-8. A
 * failure at any of these stages comes back as an empty optional, and the scanner then copies one
 * byte unchanged and tries again at the next. Damaged or unsupported words therefore pass through
 * as they stand.
 */
#include "config/encoded_words.h"

#include <cstdint>
#include <optional>

#include "base/cp437.h"

namespace pelko::config {

namespace {

enum class Charset { kUtf8, kLatin1, kLatin9 };

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<Charset> CharsetNamed(std::string_view name) {
  // A language after '*' ("UTF-8*en") says nothing of the bytes.
  name = name.substr(0, name.find('*'));
  // ASCII shares kUtf8 because its bytes are already UTF-8.
  for (std::string_view utf8 : {"utf-8", "utf8", "us-ascii", "ascii"}) {
    if (EqualsBlind(name, utf8)) return Charset::kUtf8;
  }
  for (std::string_view latin1 : {"iso-8859-1", "iso8859-1", "latin1"}) {
    if (EqualsBlind(name, latin1)) return Charset::kLatin1;
  }
  for (std::string_view latin9 : {"iso-8859-15", "iso8859-15", "latin9"}) {
    if (EqualsBlind(name, latin9)) return Charset::kLatin9;
  }
  return std::nullopt;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> DecodeQ(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      bytes += ' ';
    } else if (text[i] == '=') {
      // Both hex digits must be present: "=C3" at the very end passes, "=C" rejects the whole
      // word.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> DecodeB(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int value = Base64Value(c);
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    // At most 12 pending bits matter, so older ones may shift out of the top of bits. For "Tc" the
    // values 19 and 28 give 1244 with count 12; count drops to 4 and 1244 >> 4 yields 77, 'M',
    // leaving four bits for the next character.
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // A lone sixth of a byte left over cannot come from any bytes.
  if (count >= 6) return std::nullopt;
  return bytes;
}

// ISO-8859-15 differs from ISO-8859-1 in eight places.
char32_t Latin9CodePoint(uint8_t byte) {
  switch (byte) {
    case 0xA4:
      return 0x20AC;
    case 0xA6:
      return 0x0160;
    case 0xA8:
      return 0x0161;
    case 0xB4:
      return 0x017D;
    case 0xB8:
      return 0x017E;
    case 0xBC:
      return 0x0152;
    case 0xBD:
      return 0x0153;
    case 0xBE:
      return 0x0178;
    default:
      return byte;
  }
}

std::string InUtf8(const std::string& bytes, Charset charset) {
  if (charset == Charset::kUtf8) return bytes;
  std::string out;
  for (char c : bytes) {
    // Without the unsigned step, a byte such as 0xE4 could widen from a negative char to a huge
    // code point.
    const auto byte = static_cast<uint8_t>(c);
    AppendUtf8(out, charset == Charset::kLatin9 ? Latin9CodePoint(byte) : char32_t{byte});
  }
  return out;
}

// The encoded word at the start of text: its length and its UTF-8, or
// nothing when text does not start with one that can be decoded.
struct DecodedWord {
  std::size_t length = 0;
  std::string text;
};

std::optional<DecodedWord> DecodeWordAt(std::string_view text) {
  if (!text.starts_with("=?")) return std::nullopt;
  const std::size_t charset_end = text.find('?', 2);
  if (charset_end == std::string_view::npos || charset_end + 2 >= text.size()) return std::nullopt;
  if (text[charset_end + 2] != '?') return std::nullopt;
  // The search starts past the '?' after the encoding letter; otherwise in "=?UTF-8?Q?=C3=A4?="
  // that '?' and the '=' of "=C3" would pass for the end.
  const std::size_t end = text.find("?=", charset_end + 3);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view encoded = text.substr(charset_end + 3, end - charset_end - 3);
  if (encoded.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  const std::optional<Charset> charset = CharsetNamed(text.substr(2, charset_end - 2));
  if (!charset) return std::nullopt;
  const char encoding = text[charset_end + 1];
  std::optional<std::string> bytes;
  if (encoding == 'Q' || encoding == 'q') bytes = DecodeQ(encoded);
  if (encoding == 'B' || encoding == 'b') bytes = DecodeB(encoded);
  // Also catches an encoding letter other than Q or B, which leaves bytes unset.
  if (!bytes) return std::nullopt;
  return DecodedWord{end + 2, InUtf8(*bytes, *charset)};
}

}  // namespace

std::string DecodeEncodedWords(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  // Holds the length of out just after the last decoded word while only blanks have followed, else
  // npos. Cutting back to it drops those blanks when another word decodes; ordinary text resets
  // it, so blanks before such text stay.
  std::size_t blanks_from = std::string_view::npos;  // blanks after a decoded word
  while (i < text.size()) {
    if (std::optional<DecodedWord> word = DecodeWordAt(text.substr(i))) {
      // Blanks between two encoded words belong to neither.
      if (blanks_from != std::string_view::npos) out.resize(blanks_from);
      out += word->text;
      i += word->length;
      blanks_from = out.size();
      continue;
    }
    const char c = text[i++];
    out += c;
    if (c != ' ' && c != '\t') blanks_from = std::string_view::npos;
  }
  return out;
}

}  // namespace pelko::config
