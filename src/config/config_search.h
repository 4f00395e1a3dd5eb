// The search behind the configuration file chooser: a configuration name
// turned into the directory's files that fit it, their order newest first,
// and the name to give back for the one chosen. Both programs use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::config {

inline constexpr std::size_t kMaxChooserEntries = 16;

// One listed file.
struct ChooserEntry {
  // Shown: the base name in upper case; for a record in Unicode mode as the
  // directory holds it (UTF-8).
  std::string name;
  bool unicode = false;   // the file's record is in Unicode mode
  std::string file_name;  // the file's name as the directory holds it
  std::string tail;       // what was cut off FileName to give the base name
  int64_t stamp = 0;
};

// Where the chooser looks: the expanded name split, upper-cased for display
// and comparison, and the directory as it stands on disk for opening.
struct ChooserSearch {
  std::string directory;              // upper case, with trailing '/'
  std::string disk_directory;         // the same directory as found on disk, trailing '/'
  std::string pattern;                // base name and extension, upper case
  std::string extension;              // the pattern's extension, upper case ("" when none)
  std::vector<ChooserEntry> entries;  // at most 16, in the directory's order
};

// The search: expand and split the name, build the pattern (every ".PKO"
// file of the directory unless named_config), and list the ordinary files that
// fit, at most 16 (with only_record_size, other sizes do not count). A failed
// search lists nothing.
ChooserSearch SearchConfigFiles(std::string_view config_name, bool named_config,
                                bool only_record_size);

// The directory, as found on disk with its trailing '/', whose records the
// search would list for the name: the one the rules file lives in. Nothing
// when named_config names one file (no wildcard in its base name or
// extension): the user has chosen the record.
std::optional<std::string> DirectoryOfChoice(std::string_view config_name, bool named_config);

// The exchange sort, newest first; entries with equal stamps end up as the
// exchange rule puts them.
void SortNewestFirst(std::vector<ChooserEntry>& entries);

// The name to give back for an entry: directory and base name with the
// extension the caller names, built so that it opens the found file.
std::string ChosenName(const ChooserSearch& search, const ChooserEntry& entry,
                       std::string_view extension);

}  // namespace pelko::config
