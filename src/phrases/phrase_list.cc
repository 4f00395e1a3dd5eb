#include "phrases/phrase_list.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/code_points.h"
#include "base/text_lines.h"
#include "phrases/either_mode_phrase_lines.h"
#include "phrases/pc_phrase_lines.h"
#include "phrases/phrase_changes.h"
#include "phrases/phrase_file_rewrite.h"
#include "phrases/unicode_phrase_lines.h"
#include "platform/files.h"

namespace pelko::phrases {
namespace {

// The stored form of a text (StoredPhraseText), kept in the list's storage,
// and its slot there; nullopt (and nothing kept) when no text remains.
std::optional<PhraseSlot> StoreTyped(TagPhraseList& list, std::string_view text,
                                     config::TextMode mode) {
  std::string stored = StoredPhraseText(text, mode);
  if (stored.empty()) return std::nullopt;
  const std::size_t size = stored.size();
  list.storage.emplace_back(std::move(stored));
  return PhraseSlot::Typed(list.storage.size() - 1, size);
}

// Empties the list and parses the file's bytes, which it keeps.
void ParseFileBytes(TagPhraseList& list, platform::FileBytes&& bytes, config::TextMode mode) {
  list.phrases.clear();
  list.edits.clear();
  list.storage.clear();
  list.file_bytes = std::move(bytes);
  const std::string_view file = list.file_bytes.view();
  // Lines past the 8192nd phrase stay in the file only: a rewrite applies
  // the run's changes to the file's bytes and so keeps them.
  const std::string_view text = mode == config::TextMode::kUnicode ? file : ReadPart(file);
  ForEachPhraseLine(text, mode, [&](std::size_t start, std::size_t, std::size_t kept) {
    list.phrases.push_back(
        PhraseSlot::InFile(static_cast<std::size_t>(text.data() - file.data()) + start, kept));
    return list.phrases.size() < MaxPhrases;
  });
  list.loaded_count = static_cast<uint16_t>(list.phrases.size());
}

std::vector<PhraseEdit> EditsOf(const TagPhraseList& list) {
  std::vector<PhraseEdit> edits;
  for (const TagPhraseList::Edit& edit : list.edits) {
    std::string_view now = ReadPhrase(list, edit.number).view();
    if (now != edit.old_text.view()) edits.push_back({edit.old_text.view(), now});
  }
  return edits;
}

std::vector<std::string_view> AddedOf(const TagPhraseList& list) {
  std::vector<std::string_view> added;
  for (std::size_t i = list.loaded_count; i < list.phrases.size(); ++i) {
    added.push_back(ReadPhrase(list, static_cast<uint16_t>(i + 1)).view());
  }
  return added;
}

// The failure, with what the run changed, so that nothing typed is lost
// without the user being told what it was.
Status WithChanges(const Status& failure, const std::vector<PhraseEdit>& edits,
                   const std::vector<std::string_view>& added) {
  std::string message = failure.message();
  message += "; this run's phrases were";
  const char* separator = " ";
  for (std::string_view phrase : added) {
    message += separator;
    message += "added \"" + std::string(phrase) + "\"";
    separator = ", ";
  }
  for (const PhraseEdit& edit : edits) {
    message += separator;
    message += "edited to \"" + std::string(edit.new_text) + "\"";
    separator = ", ";
  }
  return failure.WithMessage(std::move(message));
}

Status RewriteWithChanges(const TagPhraseList& list, std::string_view name, config::TextMode mode,
                          uint16_t& phrase_number, const platform::FaultPlan* faults) {
  const std::vector<PhraseEdit> edits = EditsOf(list);
  const std::vector<std::string_view> added = AddedOf(list);
  Status status = RewritePhraseFile(
      name,
      [&](std::string_view bytes) {
        std::string written = ApplyPhraseChanges(bytes, edits, added, mode);
        if (HasPhrase(list, phrase_number)) {
          phrase_number = PhraseNumberInFile(list, phrase_number, written, mode);
        }
        return written;
      },
      faults);
  if (!status.ok()) return WithChanges(status, edits, added);
  return status;
}

}  // namespace

Status LoadPhraseList(TagPhraseList& list, std::string_view name, config::TextMode mode) {
  platform::FileBytes contents;
  Status status = platform::ReadFile(name, contents);
  if (!status.ok()) contents.Clear();
  ParseFileBytes(list, std::move(contents), mode);
  return status;
}

void ParsePhraseList(TagPhraseList& list, std::string_view bytes, config::TextMode mode) {
  ParseFileBytes(list, platform::FileBytes::Copy(bytes), mode);
}

bool HasPhraseChanges(const TagPhraseList& list) {
  if (list.phrases.size() > list.loaded_count) return true;
  return std::any_of(list.edits.begin(), list.edits.end(), [&list](const TagPhraseList::Edit& e) {
    return ReadPhrase(list, e.number).view() != e.old_text.view();
  });
}

uint16_t PhraseNumberInFile(const TagPhraseList& list, uint16_t n, std::string_view bytes,
                            config::TextMode mode) {
  const std::string_view text = ReadPhrase(list, n).view();
  TagPhraseList file;
  ParsePhraseList(file, bytes, mode);
  if (HasPhrase(file, n) && ReadPhrase(file, n).view() == text) return n;
  const uint16_t count = file.PhraseCount();
  for (uint16_t i = 1; i <= count; ++i) {
    const uint16_t at = n > list.loaded_count ? static_cast<uint16_t>(count + 1 - i) : i;
    if (ReadPhrase(file, at).view() == text) return at;
  }
  return n;
}

Status SavePhraseList(TagPhraseList& list, std::string_view name, config::TextMode mode) {
  uint16_t none = 0;
  return SavePhraseList(list, name, mode, none);
}

Status SavePhraseList(TagPhraseList& list, std::string_view name, config::TextMode mode,
                      uint16_t& phrase_number, const platform::FaultPlan* faults) {
  Status status = Status::Ok();
  if (list.PhrasesModified && HasPhraseChanges(list)) {
    status = RewriteWithChanges(list, name, mode, phrase_number, faults);
  }
  list.phrases.clear();
  list.edits.clear();
  list.loaded_count = 0;
  list.storage.clear();
  list.file_bytes.Clear();
  return status;
}

bool HasPhrase(const TagPhraseList& list, uint16_t n) {
  return n >= 1 && n <= list.phrases.size();
}

PhraseText ReadPhrase(const TagPhraseList& list, uint16_t n) {
  const PhraseSlot slot = list.phrases[static_cast<std::size_t>(n - 1)];
  const char* bytes =
      slot.typed() ? list.storage[slot.at()].data() : list.file_bytes.data() + slot.at();
  return PhraseText(std::string_view(bytes, slot.size()));
}

std::string StoredPhraseText(std::string_view text, config::TextMode mode) {
  // A byte that would end the phrase's line or the file could only come
  // from a text taken from elsewhere; the prompt types none.
  const std::string_view ends =
      mode == config::TextMode::kUnicode ? std::string_view("\r\n") : std::string_view("\r\x1A");
  // Nor does a phrase begin with a byte-order mark: invisible, it would make
  // a duplicate look new, and at the start of a file it is read as the
  // file's mark.
  while (mode == config::TextMode::kUnicode) {
    while (!text.empty() && static_cast<uint8_t>(text.front()) <= 32) text.remove_prefix(1);
    if (!text.starts_with(kByteOrderMark)) break;
    text.remove_prefix(kByteOrderMark.size());
  }
  std::string stored;
  stored.reserve(text.size());
  for (char c : text) {
    // The file skips the bytes of 32 or less before a phrase.
    if (stored.empty() && static_cast<uint8_t>(c) <= 32) continue;
    if (ends.find(c) == std::string_view::npos) stored += c;
  }
  if (mode == config::TextMode::kUnicode) {
    stored.resize(CutUnicodePhrase(stored).size());
  } else {
    stored.resize(std::min(stored.size(), kPhraseCapacity));
  }
  return stored;
}

bool AppendPhrase(TagPhraseList& list, std::string_view text, config::TextMode mode) {
  if (list.phrases.size() >= MaxPhrases) return false;
  const std::optional<PhraseSlot> stored = StoreTyped(list, text, mode);
  if (!stored) return false;
  list.phrases.push_back(*stored);
  return true;
}

bool ReplacePhrase(TagPhraseList& list, uint16_t n, std::string_view text, config::TextMode mode) {
  if (!HasPhrase(list, n)) return false;
  const std::optional<PhraseSlot> stored = StoreTyped(list, text, mode);
  if (!stored) return false;
  // An added phrase is simply added with its new text.
  const bool loaded = n <= list.loaded_count;
  if (loaded && std::none_of(list.edits.begin(), list.edits.end(),
                             [n](const TagPhraseList::Edit& e) { return e.number == n; })) {
    list.edits.push_back({n, ReadPhrase(list, n)});
  }
  list.phrases[static_cast<std::size_t>(n - 1)] = *stored;
  return true;
}

}  // namespace pelko::phrases
