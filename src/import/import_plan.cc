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

std::size_t CodePoints(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The entry's code page 437 bytes; empty when a character has none the file
// can hold.
std::string Cp437Bytes(std::string_view entry) {
  if (IsAsciiText(entry)) return std::string(entry);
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
// thousand and more): here their bytes go into blocks that never move, and
// an open-addressing table of their numbers finds them by hash.
class KeySet {
 public:
  explicit KeySet(std::size_t expected) {
    std::size_t capacity = 1024;
    while (capacity < 2 * expected) capacity *= 2;
    slots_.assign(capacity, Slot{});
    keys_.reserve(expected);
  }

  // Adds key; false when it was there already.
  bool Insert(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    const auto tag = static_cast<uint32_t>(hash >> 32);
    std::size_t at = hash & (slots_.size() - 1);
    for (;; at = (at + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[at];
      if (slot.number == 0) break;
      if (slot.tag == tag && keys_[slot.number - 1] == key) return false;
    }
    slots_[at] = Slot{static_cast<uint32_t>(keys_.size() + 1), tag};
    keys_.push_back(Keep(key));
    // At most half full, so that a search meets a free slot soon.
    if (2 * keys_.size() > slots_.size()) Grow();
    return true;
  }

 private:
  struct Slot {
    uint32_t number = 0;  // the key's index + 1; 0: free
    uint32_t tag = 0;     // the upper half of its hash
  };
  static constexpr std::size_t kBlockBytes = 256 * 1024;

  std::string_view Keep(std::string_view key) {
    if (key.size() > kBlockBytes) {
      blocks_.push_back(std::make_unique<char[]>(key.size()));
      std::memcpy(blocks_.back().get(), key.data(), key.size());
      return {blocks_.back().get(), key.size()};
    }
    if (blocks_.empty() || block_used_ + key.size() > kBlockBytes) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
      block_used_ = 0;
    }
    char* const to = blocks_.back().get() + block_used_;
    std::memcpy(to, key.data(), key.size());
    block_used_ += key.size();
    return {to, key.size()};
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& slot : old) {
      if (slot.number == 0) continue;
      const std::size_t hash = std::hash<std::string_view>{}(keys_[slot.number - 1]);
      std::size_t at = hash & (slots_.size() - 1);
      while (slots_[at].number != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::string_view> keys_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_used_ = 0;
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
  KeySet keys(entries.size() + phrases::MaxPhrases);
  const std::string_view text = mode == config::TextMode::kUnicode ? file : phrases::ReadPart(file);
  std::size_t held = 0;
  phrases::ForEachPhraseLine(text, mode, [&](std::size_t start, std::size_t, std::size_t kept) {
    static_cast<void>(keys.Insert(phrases::DuplicateKey(mode, text.substr(start, kept))));
    ++held;
    return true;
  });
  std::string converted;
  for (const std::string& entry : entries) {
    std::string_view phrase;
    if (!FitPhrase(entry, mode, converted, phrase)) {
      ++plan.counts.unfit;
    } else if (!keys.Insert(phrases::DuplicateKey(mode, phrase))) {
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
