// The tag-phrases in memory: the phrases of the tag-phrase file in file
// order, numbered 1 to PhraseCount, at most 8192, each non-empty. Loaded once
// at start-up, grown and edited by the editor, written back at the end of
// the run when changed.
//
// Memory: the table of 8192 entries of one 256-byte block each is reserved
// once, when the list is made, so no phrase costs an allocation of its own
// and a phrase's reference stays valid for the list's life. Running out of
// memory throws std::bad_alloc, which the program's edge turns into exit
// status 203 after giving the terminal back; nothing is written then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "platform/status.h"

namespace pelko::sig {

inline constexpr uint16_t MaxPhrases = 8192;

using PhraseText = ShortString<255>;

struct TagPhraseList {
  TagPhraseList() { phrases.reserve(MaxPhrases); }

  uint16_t PhraseCount() const { return static_cast<uint16_t>(phrases.size()); }

  // Set by the add and edit commands when they changed the list.
  bool PhrasesModified = false;
  // Phrase n at [n - 1]; never empty. Never grows past MaxPhrases, so it
  // never reallocates.
  std::vector<PhraseText> phrases;
  // The file from the first phrase that did not fit the list on, as read (up
  // to a byte 26 or the end); written back after the phrases so none is lost.
  std::string unloaded_tail;
};

// Empties the list and loads it from the file: lines end at a carriage
// return, a byte 26 ends the file, bytes of 32 or less before a line are
// skipped, lines starting with ";" are comments, a phrase keeps its first
// 255 characters. A file that cannot be read gives an empty list.
Status LoadPhraseList(TagPhraseList& list, std::string_view name);

// The same from the file's bytes already in memory.
void ParsePhraseList(TagPhraseList& list, std::string_view bytes);

// When PhrasesModified: replaces the file atomically with every phrase in
// order, each ended by CR LF, then unloaded_tail. In every case then
// releases all phrases. The status is that of the write (Ok when nothing
// was written).
Status SavePhraseList(TagPhraseList& list, std::string_view name);

// Phrase n; REQUIRES: 1 <= n <= PhraseCount().
const PhraseText& ReadPhrase(const TagPhraseList& list, uint16_t n);
// Is n a phrase number of the list?
bool HasPhrase(const TagPhraseList& list, uint16_t n);

// Appends text as phrase PhraseCount() + 1. False (nothing stored) when the
// text is empty or the list holds MaxPhrases. Does not set PhrasesModified.
bool AppendPhrase(TagPhraseList& list, std::string_view text);
// Replaces phrase n. False when n is no phrase number or the text is empty.
// Does not set PhrasesModified.
bool ReplacePhrase(TagPhraseList& list, uint16_t n, std::string_view text);

}  // namespace pelko::sig
