#include "import/import_plan.h"

#include <cstdint>
#include <unordered_set>

#include "base/glyph.h"
#include "base/glyph_text.h"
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

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

// The entry's code page 437 bytes; empty when a character has none the file
// can hold.
std::string Cp437Bytes(std::string_view entry) {
  if (IsAscii(entry)) return std::string(entry);
  std::string bytes;
  for (const Glyph& g : SplitGlyphs(entry)) {
    const int byte = ToCp437(g);
    if (byte < 0x20) return {};
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// "1 phrase", "2 phrases".
std::string Counted(std::size_t n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

}  // namespace

EntryPhrase PhraseOfEntry(std::string_view entry, config::TextMode mode) {
  if (entry.empty() || entry.front() == ';') return {};
  if (mode == config::TextMode::kUnicode) {
    // Never more characters than bytes: a short entry needs no count.
    if (entry.size() > phrases::kUnicodePhraseCharacters &&
        CodePoints(entry) > phrases::kUnicodePhraseCharacters) {
      return {};
    }
    return {EntryFit::kFits, std::string(entry)};
  }
  std::string bytes = Cp437Bytes(entry);
  if (bytes.empty() || bytes.size() > phrases::kPhraseCapacity) return {};
  return {EntryFit::kFits, std::move(bytes)};
}

ImportPlan PlanImport(std::string_view file, config::TextMode mode,
                      std::span<const std::string> entries) {
  ImportPlan plan;
  std::unordered_set<std::string> keys;
  keys.reserve(entries.size() + phrases::MaxPhrases);
  const std::string_view text = mode == config::TextMode::kUnicode ? file : phrases::ReadPart(file);
  std::size_t held = 0;
  phrases::ForEachPhraseLine(text, mode, [&](std::size_t start, std::size_t, std::size_t kept) {
    keys.insert(phrases::DuplicateKey(mode, text.substr(start, kept)));
    ++held;
    return true;
  });
  for (const std::string& entry : entries) {
    EntryPhrase phrase = PhraseOfEntry(entry, mode);
    if (phrase.fit != EntryFit::kFits) {
      ++plan.counts.unfit;
    } else if (!keys.insert(phrases::DuplicateKey(mode, phrase.phrase)).second) {
      ++plan.counts.duplicates;
    } else if (held >= phrases::MaxPhrases) {
      ++plan.counts.full;
    } else {
      plan.added.push_back(std::move(phrase.phrase));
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
