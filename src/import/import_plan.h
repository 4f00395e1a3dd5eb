// What an import adds to a tag-phrase file: each entry taken whole as one
// phrase when the file's mode can hold it and the file (with what the import
// added before it) holds no duplicate of it, while the list has room.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"

namespace pelko::importer {

// Whether the file can hold an entry as one phrase.
enum class EntryFit {
  kFits,
  // Unicode mode: more than 255 characters. PC mode: more than 255 bytes, or
  // a character that code page 437 lacks (or has only below 32, where the
  // file's line ends and its end mark are). In both, a text that begins with
  // ";", which the file reads back as a comment.
  kUnfit,
};

struct EntryPhrase {
  EntryFit fit = EntryFit::kUnfit;
  std::string phrase;  // the bytes the file gets when it fits
};

// The phrase an entry (NFC UTF-8, as SourceEntries gives it) becomes in the
// mode: Unicode mode its UTF-8, PC mode its code page 437 bytes.
EntryPhrase PhraseOfEntry(std::string_view entry, config::TextMode mode);

struct ImportCounts {
  std::size_t added = 0;
  std::size_t duplicates = 0;
  std::size_t unfit = 0;  // too long, or outside code page 437 in PC mode
  std::size_t full = 0;   // left out because the list held MaxPhrases
  std::size_t held = 0;   // phrases in the file once the added ones are in
};

struct ImportPlan {
  std::vector<std::string> added;  // in the order of the entries
  ImportCounts counts;
};

// The plan for the entries against the file's bytes as they are now: the
// file's phrases are its phrase lines read by its mode's rules (all of them,
// also those past the 8192nd); duplicates are told by phrases::DuplicateKey.
// An entry is unfit, a duplicate, left out for a full list or added, the
// first of these that holds.
ImportPlan PlanImport(std::string_view file, config::TextMode mode,
                      std::span<const std::string> entries);

// The file's bytes with the plan's phrases at the end, each ended by the
// file's own line end (phrases::ApplyPhraseChanges); every other byte kept.
std::string ImportedFile(std::string_view file, const ImportPlan& plan, config::TextMode mode);

// The line the program prints: the counts, and the name of the file.
std::string SummaryLine(const ImportCounts& counts, config::TextMode mode,
                        std::string_view file_name);

}  // namespace pelko::importer
