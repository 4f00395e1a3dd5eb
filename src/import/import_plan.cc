#include "import/import_plan.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/glyph.h"
#include "base/glyph_text.h"
#include "base/strings.h"
#include "phrases/either_mode_phrase_lines.h"
#include "phrases/pc_phrase_lines.h"
#include "phrases/phrase_changes.h"
#include "phrases/phrase_duplicates.h"
#include "phrases/phrase_list.h"
#include "phrases/unicode_phrase_lines.h"

namespace pelko::importer {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): the two bytes C3 A9 make one
// character.
std::size_t CodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The code page 437 bytes of an entry beyond ASCII (ASCII is its own);
// empty when a character has none the file can hold.
std::string Cp437Bytes(std::string_view entry) {
  std::string bytes;
  for (const Glyph& g : SplitGlyphs(entry)) {
    const int byte = ToCp437(g);
    if (byte < 0x20) return {};
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// The duplicate keys met so far. A set of strings would allocate twice for
// every key, and an import keys every entry of its sources (a hundred
// thousand and more): here each key is kept as the text it was made from
// (a view of the file's bytes or of an entry, both kept by the caller),
// found through an open-addressing table of numbers and hashes, and made
// again from its text only when a hash matches, to compare it whole.
class KeySet {
 public:
  // The key of a kept text, as it was made when the text was inserted.
  using KeyOf = std::function<std::string(std::string_view text, bool entry)>;

  KeySet(std::size_t expected, KeyOf key_of) : key_of_(std::move(key_of)) {
    std::size_t capacity = 1024;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
    texts_.reserve(expected);
  }

  // Adds the key made from text (an entry's, or a phrase of the file);
  // false when it was there already.
  bool Insert(std::string_view key, std::string_view text, bool entry) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const auto tag = static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32);
    std::size_t at = hash & (slots_.size() - 1);
    for (;; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.number == 0) break;
      if (slot.tag == tag) {
        const Kept& kept = texts_[slot.number - 1];
        if (key_of_(kept.text, kept.entry) == key) return false;
      }
    }
    slots_[at] = Slot{static_cast<uint32_t>(texts_.size() + 1), tag, static_cast<uint32_t>(hash)};
    texts_.push_back(Kept{text, entry});
    // At most half full, so that a search meets a free slot soon.
    if (2 * texts_.size() > slots_.size()) Grow();
    return true;
  }

 private:
  struct Slot {
    uint32_t number = 0;  // the text's index + 1; 0: free
    uint32_t tag = 0;     // the upper half of its key's hash
    uint32_t low = 0;     // and the lower, where the table grows into it
  };
  struct Kept {
    std::string_view text;
    bool entry = false;
  };

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& slot : old) {
      if (slot.number == 0) continue;
      std::size_t at = slot.low & (slots_.size() - 1);
      while (slots_[at].number != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }

  KeyOf key_of_;
  std::vector<Slot> slots_;
  std::vector<Kept> texts_;
};

// "1 phrase", "2 phrases".
std::string Counted(std::size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

}  // namespace

namespace {

// The phrase an entry becomes, as PhraseOfEntry gives it, without a copy
// where it is the entry's own bytes (Unicode mode, and ASCII in PC mode):
// `phrase` views the entry or `converted`. False when it does not fit.
bool FitPhrase(std::string_view entry, config::TextMode mode, std::string& converted,
               std::string_view& phrase) {
  if (entry.empty() || entry.front() == ';') return false;
  if (mode == config::TextMode::kUnicode) {
    // Never more characters than bytes: a short entry needs no count.
    if (entry.size() > phrases::kUnicodePhraseCharacters &&
        CodePoints(entry) > phrases::kUnicodePhraseCharacters) {
      return false;
    }
    phrase = entry;
    return true;
  }
  if (IsAsciiText(entry)) {
    phrase = entry;
  } else {
    converted = Cp437Bytes(entry);
    phrase = converted;
  }
  return !phrase.empty() && phrase.size() <= phrases::kPhraseCapacity;
}

}  // namespace

EntryPhrase PhraseOfEntry(std::string_view entry, config::TextMode mode) {
  std::string converted;
  std::string_view phrase;
  if (!FitPhrase(entry, mode, converted, phrase)) return {};
  return {EntryFit::kFits, std::string(phrase)};
}

ImportPlan PlanImport(std::string_view file, config::TextMode mode,
                      std::span<const std::string> entries) {
  ImportPlan plan;
  // An entry's key is that of the phrase it becomes.
  KeySet keys(entries.size() + phrases::MaxPhrases, [mode](std::string_view text, bool entry) {
    if (!entry) return phrases::DuplicateKey(mode, text);
    std::string converted;
    std::string_view phrase;
    return FitPhrase(text, mode, converted, phrase) ? phrases::DuplicateKey(mode, phrase)
                                                    : std::string();
  });
  const std::string_view text = mode == config::TextMode::kUnicode ? file : phrases::ReadPart(file);
  std::size_t held = 0;
  phrases::ForEachPhraseLine(text, mode, [&](std::size_t start, std::size_t, std::size_t kept) {
    const std::string_view phrase = text.substr(start, kept);
    static_cast<void>(keys.Insert(phrases::DuplicateKey(mode, phrase), phrase, false));
    ++held;
    return true;
  });
  std::string converted;
  for (const std::string& entry : entries) {
    std::string_view phrase;
    if (!FitPhrase(entry, mode, converted, phrase)) {
      ++plan.counts.unfit;
    } else if (!keys.Insert(phrases::DuplicateKey(mode, phrase), entry, true)) {
      ++plan.counts.duplicates;
    } else if (held >= phrases::MaxPhrases) {
      ++plan.counts.full;
    } else {
      plan.added.emplace_back(phrase);
      ++held;
    }
  }
  plan.counts.added = plan.added.size();
  plan.counts.held = held;
  return plan;
}

std::string ImportedFile(std::string_view file, const ImportPlan& plan, config::TextMode mode) {
  if (plan.added.empty()) return std::string(file);
  const std::vector<std::string_view> added(plan.added.begin(), plan.added.end());
  return phrases::ApplyPhraseChanges(file, {}, added, mode);
}

std::string SummaryLine(const ImportCounts& counts, config::TextMode mode,
                        std::string_view file_name) {
  const std::string_view unfit =
      mode == config::TextMode::kPc ? "too long or outside code page 437" : "too long";
  return "Added " + Counted(counts.added, "phrase") + "; skipped " +
         Counted(counts.duplicates, "duplicate") + ", " + std::to_string(counts.unfit) + " " +
         std::string(unfit) + ", " + std::to_string(counts.full) + " with the list full; " +
         std::string(file_name) + " holds " + Counted(counts.held, "phrase") + ".";
}

}  // namespace pelko::importer
