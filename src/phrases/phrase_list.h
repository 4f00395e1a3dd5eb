// The tag-phrases in memory: the phrases of the tag-phrase file in file
// order, numbered 1 to PhraseCount, at most 8192, each non-empty. Loaded once
// at start-up, grown and edited by the editor. At the end of the run only
// what the run changed is written: the file is read again as it is then and
// the run's edits and additions are applied to its bytes (phrase_changes.h).
//
// Memory grows with the file: a loaded phrase is a place in the file's
// bytes, which the list keeps, and a phrase typed in the run is a text of its
// own; the table of 8192 places (eight bytes each, since every page of it a
// large file fills is a fresh page the run pays for) is reserved once, when
// the list is made, so that it never moves. Running out of memory
// throws std::bad_alloc, which the program's edge turns into exit status 203
// after giving the terminal back; nothing is written then.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "config/config_record.h"
#include "platform/fault_plan.h"
#include "platform/file_bytes.h"

namespace pelko::phrases {

inline constexpr uint16_t MaxPhrases = 8192;

// A phrase's bytes, held by the list that stores it: at most 255 bytes in
// PC mode, 255 characters (up to 1020 bytes) in Unicode mode.
class PhraseText {
 public:
  PhraseText() = default;
  explicit PhraseText(std::string_view text) : text_(text) {}
  std::string_view view() const { return text_; }
  std::string str() const { return std::string(text_); }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  operator std::string_view() const { return text_; }

 private:
  std::string_view text_;
};

// Where one phrase's bytes are: at an offset in the file's bytes, or in one
// of the texts typed in the run (by index), and how many.
class PhraseSlot {
 public:
  static PhraseSlot InFile(std::size_t offset, std::size_t size) {
    return PhraseSlot(offset, size, false);
  }
  static PhraseSlot Typed(std::size_t index, std::size_t size) {
    return PhraseSlot(index, size, true);
  }
  bool typed() const { return (bits_ & kTyped) != 0; }
  std::size_t at() const { return static_cast<std::size_t>(bits_ & kAtMask); }
  std::size_t size() const { return static_cast<std::size_t>(bits_ >> kSizeShift & kSizeMask); }

 private:
  // 47 bits of place (128 TiB), 16 of size (a phrase has at most 1020
  // bytes), 1 for a typed text.
  static constexpr uint64_t kAtMask = (uint64_t{1} << 47) - 1;
  static constexpr uint64_t kTyped = uint64_t{1} << 47;
  static constexpr int kSizeShift = 48;
  static constexpr uint64_t kSizeMask = 0xFFFF;
  PhraseSlot(std::size_t at, std::size_t size, bool typed)
      : bits_((static_cast<uint64_t>(at) & kAtMask) | (typed ? kTyped : 0) |
              (static_cast<uint64_t>(size) & kSizeMask) << kSizeShift) {}
  uint64_t bits_;
};

struct TagPhraseList {
  TagPhraseList() { phrases.reserve(MaxPhrases); }
  // The phrases are in the list's own storage, which a move takes along in
  // place and a copy would not.
  TagPhraseList(const TagPhraseList&) = delete;
  TagPhraseList& operator=(const TagPhraseList&) = delete;
  TagPhraseList(TagPhraseList&&) = default;
  TagPhraseList& operator=(TagPhraseList&&) = default;

  uint16_t PhraseCount() const { return static_cast<uint16_t>(phrases.size()); }

  // Set by the add and edit commands when they changed the list.
  bool PhrasesModified = false;
  // Phrase n at [n - 1] (read through ReadPhrase); never empty. Never grows
  // past MaxPhrases, so it never reallocates.
  std::vector<PhraseSlot> phrases;
  // Phrases 1 to loaded_count came from the file; those after them were
  // added in this run.
  uint16_t loaded_count = 0;
  // The loaded phrases this run edited, each with the text it was loaded
  // with (its text now is in phrases); one entry per phrase number.
  struct Edit {
    uint16_t number;
    PhraseText old_text;
  };
  std::vector<Edit> edits;
  // The bytes of the phrases: the file's as loaded, and the texts typed in
  // this run (added or edited). Neither moves, not even when the list does
  // (a deque's elements stay where they are), so a phrase's text read from
  // the list holds until the phrases are released.
  platform::FileBytes file_bytes;
  std::deque<std::string> storage;
};

// Empties the list and loads it from the file in the given mode. PC mode:
// lines end at a carriage return, a byte 26 ends the file, bytes of 32 or
// less before a line are skipped, lines starting with ";" are comments, a
// phrase keeps its first 255 bytes. Unicode mode: the lines of
// TextLineSplitter (LF, CR LF or a lone CR, a last line without one, a
// byte-order mark skipped) told apart by ClassifyUnicodePhraseLine, a phrase
// its bytes (invalid ones included) up to 255 characters. A file that
// cannot be read gives an empty list.
Status LoadPhraseList(TagPhraseList& list, std::string_view name,
                      config::TextMode mode = config::TextMode::kPc);

// The same from the file's bytes already in memory (the list keeps a copy).
void ParsePhraseList(TagPhraseList& list, std::string_view bytes,
                     config::TextMode mode = config::TextMode::kPc);

// Did the run add a phrase, or edit one to a text other than it was loaded
// with?
bool HasPhraseChanges(const TagPhraseList& list);

// When PhrasesModified and HasPhraseChanges: under the file's lock (the one
// every rewrite takes), reads the file as it is now, applies the run's edits
// and then its added phrases to those bytes (ApplyPhraseChanges) and
// replaces the file atomically with the result. A file that exists but
// cannot be locked or read is left as it is: the failure's message then
// names what the run changed, so that the user can redo it. The file is
// read and written in mode, the one the list was loaded in. In every case then
// releases all phrases. The status is that of the rewrite (Ok when
// nothing was written).
Status SavePhraseList(TagPhraseList& list, std::string_view name, config::TextMode mode);
// The same, and phrase_number (the number of the user's phrase in the list,
// 0 for none) becomes that phrase's number in the file as written: another
// run may have added phrases before this run's own, and an edit may have
// moved one. Unchanged when nothing was written or the phrase is not found.
// Its host calls fail as faults plans (a test's seam).
Status SavePhraseList(TagPhraseList& list, std::string_view name, config::TextMode mode,
                      uint16_t& phrase_number, const platform::FaultPlan* faults = nullptr);

// The number in the file's bytes (read in mode) of phrase n of list: n when
// the file's phrase n has its text; else, for a phrase this run added, the
// last phrase with its text, for one it loaded the first; n when none has.
uint16_t PhraseNumberInFile(const TagPhraseList& list, uint16_t n, std::string_view bytes,
                            config::TextMode mode);

// Phrase n; REQUIRES: 1 <= n <= PhraseCount().
PhraseText ReadPhrase(const TagPhraseList& list, uint16_t n);
// Is n a phrase number of the list?
bool HasPhrase(const TagPhraseList& list, uint16_t n);

// The text as a phrase of the list, as its file reads it back: every byte
// but those that would end the line or the file (PC mode CR and 26, Unicode
// mode CR and LF) and those of 32 or less before it, cut to a phrase's
// length in mode (255 bytes in PC mode, 255 characters in Unicode mode),
// which is the mode the list was loaded in. What AppendPhrase and
// ReplacePhrase store of a text.
std::string StoredPhraseText(std::string_view text, config::TextMode mode);

// Appends StoredPhraseText(text, mode) as
// phrase PhraseCount() + 1. False (nothing stored) when that is empty or the
// list holds MaxPhrases. Does not set PhrasesModified.
bool AppendPhrase(TagPhraseList& list, std::string_view text, config::TextMode mode);
// Replaces phrase n with StoredPhraseText(text, mode), remembering the text it was loaded
// with. False when n is no phrase number or that text is empty. Does not set
// PhrasesModified.
bool ReplacePhrase(TagPhraseList& list, uint16_t n, std::string_view text, config::TextMode mode);

}  // namespace pelko::phrases
