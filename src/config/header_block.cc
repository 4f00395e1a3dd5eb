/*
 * Cuts the start of a message into headers. ReadHeaderBlock goes line by line, gives an unindented
 * line to ParseHeaderLine and adds an indented one to the value before it. One bad line discards
 * the whole result, while an empty line or the end of text finishes it.
 */
#include "config/header_block.h"

#include "base/code_points.h"

namespace pelko::config {

namespace {

// A header's name: printable ASCII without the colon.
bool IsNameByte(char c) {
  // Bytes from 0x80 up fail whether char is signed (negative, so not above ' ') or unsigned (not
  // below 0x7F).
  return c > ' ' && c < 0x7F && c != ':';
}

std::string_view WithoutBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<Header> ParseHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!IsNameByte(line[i])) return std::nullopt;
  }
  return Header{std::string(line.substr(0, colon)),
                std::string(WithoutBlanks(line.substr(colon + 1)))};
}

std::vector<Header> ReadHeaderBlock(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<Header> headers;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The '\r' must go before the test for an empty line, or a CRLF blank line would not end the
    // block.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) break;
    if (line.front() == ' ' || line.front() == '\t') {
      if (headers.empty()) return {};
      headers.back().value += line;
      continue;
    }
    std::optional<Header> header = ParseHeaderLine(line);
    if (!header) return {};
    headers.push_back(std::move(*header));
  }
  // Trimmed again once the folds are joined: in "To:\n a@b" the value begins with the
  // continuation's blank, which ParseHeaderLine never saw.
  for (Header& header : headers) header.value = std::string(WithoutBlanks(header.value));
  return headers;
}

bool SameHeaderName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace pelko::config
