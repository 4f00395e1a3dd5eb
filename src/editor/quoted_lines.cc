#include "editor/quoted_lines.h"

#include <array>
#include <cerrno>
#include <unordered_set>

#include "base/glyph.h"
#include "base/text_lines.h"
#include "phrases/pc_phrase_lines.h"
#include "phrases/phrase_duplicates.h"
#include "phrases/unicode_phrase_lines.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/open_file.h"

namespace pelko::editor {

namespace {

// Bytes of a line looked at: room for the marks before a phrase and the
// longest phrase; whatever lies past them would be cut off anyway.
constexpr std::size_t kLineBytes = 4096;

// The line as glyphs in either mode, a tab one blank, other controls gone.
std::vector<Glyph> LineGlyphs(std::string_view line, config::TextMode mode) {
  if (mode == config::TextMode::kUnicode) {
    return DecodeTextLine(line, {.tabs = TabStops::kOneBlank});
  }
  std::vector<Glyph> glyphs;
  glyphs.reserve(line.size());
  for (char c : line) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\t') {
      glyphs.push_back(Glyph::Blank());
    } else if (byte >= 32) {
      glyphs.push_back(Cp437ShownGlyph(byte));
    }
  }
  return glyphs;
}

// Characters a glyph adds to a phrase: PC mode one byte; Unicode mode its
// code points, as the phrase's limit counts them.
std::size_t CharactersOf(const Glyph& g, config::TextMode mode) {
  if (mode == config::TextMode::kPc) return 1;
  std::size_t n = 0;
  for (char c : g.Utf8()) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

std::size_t PhraseCharacters(config::TextMode mode) {
  return mode == config::TextMode::kPc ? phrases::kPhraseCapacity
                                       : phrases::kUnicodePhraseCharacters;
}

}  // namespace

std::string QuotedPhrase(std::string_view line, config::TextMode mode) {
  const std::vector<Glyph> glyphs = LineGlyphs(line, mode);
  const std::size_t size = glyphs.size();
  auto is = [&](std::size_t i, std::string_view c) { return i < size && glyphs[i].Utf8() == c; };
  std::size_t at = 0;
  while (is(at, " ")) ++at;
  if (!is(at, ">")) return {};
  while (is(at, ">") || is(at, " ")) ++at;
  if (is(at, ".") && is(at + 1, ".") && is(at + 2, ".")) {
    at += 3;
  } else if (is(at, "*")) {
    at += 1;
  }
  while (is(at, " ")) ++at;

  std::size_t end = at;
  for (std::size_t characters = 0; end < size; ++end) {
    characters += CharactersOf(glyphs[end], mode);
    if (characters > PhraseCharacters(mode)) break;
  }
  while (end > at && is(end - 1, " ")) --end;

  std::string phrase;
  for (std::size_t i = at; i < end; ++i) {
    if (mode == config::TextMode::kPc) {
      const int byte = ToCp437(glyphs[i]);
      phrase += static_cast<char>(byte < 0 ? '?' : byte);
    } else {
      glyphs[i].AppendTo(phrase);
    }
  }
  return phrase;
}

namespace {

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t';
}

// Where the text after the quote marks begins, and the depth of the marks.
std::size_t SkipQuoteMarks(std::string_view line, int& depth) {
  depth = 0;
  std::size_t at = 0;
  while (at < line.size() && IsBlankByte(line[at])) ++at;
  if (at == line.size() || line[at] != '>') return 0;
  while (at < line.size() && (line[at] == '>' || IsBlankByte(line[at]))) {
    depth += line[at] == '>';
    ++at;
  }
  return at;
}

}  // namespace

int QuoteDepth(std::string_view line) {
  int depth = 0;
  SkipQuoteMarks(line, depth);
  return depth;
}

bool IsQuotedSeparator(std::string_view line) {
  int depth = 0;
  std::string_view rest = line.substr(SkipQuoteMarks(line, depth));
  while (!rest.empty() && IsBlankByte(rest.back())) rest.remove_suffix(1);
  return depth > 0 && rest == "--";
}

std::vector<std::string> ReadQuotedLines(const platform::FilePath& reply_path,
                                         config::TextMode mode) {
  // Found as the reply view finds it.
  platform::OpenedFile file;
  if (!platform::OpenRegularFile(platform::ResolveName(reply_path.view()),
                                 platform::FileAccess::kRead, file)
           .ok()) {
    return {};
  }
  std::array<std::string, kQuotedLinesScanned> ring;
  std::size_t count = 0;  // lines read from the tail on; the last of them are in ring
  bool done = false;      // read to the end
  // The last lines lie within the last line feeds' lines, since each line
  // feed ends a line; a lone CR only adds lines.
  const int fd = file.handle.fd();
  const platform::LastLines last = platform::FindLastLines(fd, 0, file.size, kQuotedLinesScanned);
  if (last.count > 0) {
    TextLineStream stream(kLineBytes);
    int signature_depth = 0;  // inside a quoted signature this deep; 0: none
    auto take = [&](const TextLine& line) {
      const int depth = QuoteDepth(line.text);
      if (signature_depth > 0 && depth < signature_depth) signature_depth = 0;
      if (signature_depth == 0 && IsQuotedSeparator(line.text)) signature_depth = depth;
      ring[count++ % ring.size()] =
          signature_depth > 0 ? std::string() : QuotedPhrase(line.text, mode);
    };
    // Zeros collapsed: a hole of a sparse reply is passed over.
    done =
        platform::FeedFileCollapsingZeros(fd, last.start, file.size, [&](std::string_view piece) {
          stream.Feed(piece, take);
          return true;
        });
    if (done) stream.Finish(take);
  }
  file.handle.Close();
  std::vector<std::string> phrases;
  if (!done) return phrases;
  std::unordered_set<std::string> keys;
  const std::size_t kept = std::min(count, ring.size());
  for (std::size_t k = 1; k <= kept; ++k) {
    std::string& phrase = ring[(count - k) % ring.size()];
    if (phrase.empty() || !keys.insert(phrases::DuplicateKey(mode, phrase)).second) continue;
    phrases.push_back(std::move(phrase));
  }
  return phrases;
}

}  // namespace pelko::editor
