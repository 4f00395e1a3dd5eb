/*
 * Parses the bytes of a tag-phrase file into the in-memory list, and writes the list back when it
 * was changed. Loading goes through ParsePhraseList, which keeps what does not fit as
 * unloaded_tail; saving puts that tail after the phrases. Comments and blank lines passed over
 * while parsing are not stored, so a rewrite drops them.
 */
#include "sig/phrase_list.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/files.h"

namespace pelko::sig {
namespace {

constexpr char kEndOfFile = 26;
constexpr char kCarriageReturn = 13;

}  // namespace

Status LoadPhraseList(TagPhraseList& list, std::string_view name) {
  std::string contents;
  Status status = platform::ReadFile(name, contents);
  // Parsed whatever the status, since parsing is also what clears the phrases of an earlier load.
  ParsePhraseList(list, contents);
  return status;
}

void ParsePhraseList(TagPhraseList& list, std::string_view bytes) {
  list.phrases.clear();
  list.unloaded_tail.clear();

  std::string_view text = bytes;
  if (const auto eof = text.find(kEndOfFile); eof != std::string_view::npos) {
    text = text.substr(0, eof);
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  while (true) {
    while (p < end && static_cast<uint8_t>(*p) <= 32) ++p;  // blanks, controls, line ends
    if (p == end) break;
    const void* cr = std::memchr(p, kCarriageReturn, static_cast<std::size_t>(end - p));
    const char* line_end = cr != nullptr ? static_cast<const char*>(cr) : end;
    if (*p != ';') {
      // Tested only when a phrase is about to be stored, so the tail begins at the first byte of
      // that phrase, not at a comment or blank before it.
      if (list.phrases.size() >= MaxPhrases) {
        // Kept as read, so that a rewrite of the file loses none of them.
        list.unloaded_tail.assign(p, end);
        break;
      }
      const std::size_t length =
          std::min<std::size_t>(static_cast<std::size_t>(line_end - p), PhraseText::kCapacity);
      list.phrases.emplace_back(std::string_view(p, length));
    }
    // The carriage return itself is left for the skip at the top, which also takes a line feed
    // after it. A lone line feed ends no line: "one\ntwo\r\n" is one phrase.
    p = line_end;
  }
}

Status SavePhraseList(TagPhraseList& list, std::string_view name) {
  Status status = Status::Ok();
  if (list.PhrasesModified) {
    std::string bytes;
    bytes.reserve(list.phrases.size() * 64 + list.unloaded_tail.size());
    for (const auto& phrase : list.phrases) {
      bytes += phrase.view();
      bytes += "\r\n";
    }
    bytes += list.unloaded_tail;
    status = platform::WriteFileAtomically(platform::ResolveName(name), bytes);
  }
  list.phrases.clear();
  list.unloaded_tail.clear();
  return status;
}

bool HasPhrase(const TagPhraseList& list, uint16_t n) {
  return n >= 1 && n <= list.phrases.size();
}

const PhraseText& ReadPhrase(const TagPhraseList& list, uint16_t n) {
  // Nothing is checked here: an n of 0 would turn into a huge index, so HasPhrase has to be asked
  // first when n is in doubt.
  return list.phrases[static_cast<std::size_t>(n - 1)];
}

bool AppendPhrase(TagPhraseList& list, std::string_view text) {
  if (text.empty() || list.phrases.size() >= MaxPhrases) return false;
  list.phrases.emplace_back(text);
  return true;
}

bool ReplacePhrase(TagPhraseList& list, uint16_t n, std::string_view text) {
  if (!HasPhrase(list, n) || text.empty()) return false;
  list.phrases[static_cast<std::size_t>(n - 1)].Assign(text);
  return true;
}

}  // namespace pelko::sig
