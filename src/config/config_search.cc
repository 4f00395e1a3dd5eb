#include "config/config_search.h"

#include "base/strings.h"
#include "config/config_record.h"
#include "platform/files.h"

namespace pelko::config {

namespace {

// The dot and a three-letter extension.
constexpr std::size_t kTailLength = 4;

std::string Upcased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpcaseChar(static_cast<uint8_t>(c)));
  return out;
}

// The directory as it stands on disk: the programs upper-case names, which on
// a case-sensitive file system only a case-blind lookup finds again.
std::string DiskDirectoryOf(const std::string& directory) {
  if (directory.size() <= 1) return directory;
  std::string without_slash = directory.substr(0, directory.size() - 1);
  return platform::ResolveName(without_slash) + "/";
}

// Whether the file's record has chosen Unicode mode; a file too short to
// tell, or unreadable, is taken for PC mode.
bool InUnicodeMode(const std::string& path) {
  std::string head;
  if (!platform::ReadFile(path, head, offset::kUnicodeOn + 1).ok()) return false;
  return head.size() > offset::kUnicodeOn && head[offset::kUnicodeOn] != 0;
}

ChooserEntry MakeEntry(const platform::FoundFile& found, const std::string& disk_directory) {
  ChooserEntry entry;
  entry.file_name = found.name;
  entry.stamp = found.stamp;
  entry.unicode = InUnicodeMode(disk_directory + found.name);
  // A name too short to carry an extension is listed and given back whole.
  std::size_t base_length =
      found.name.size() < kTailLength ? found.name.size() : found.name.size() - kTailLength;
  const std::string_view base = std::string_view(found.name).substr(0, base_length);
  entry.name = entry.unicode ? std::string(base) : Upcased(base);
  entry.tail = found.name.substr(base_length);
  return entry;
}

}  // namespace

ChooserSearch SearchConfigFiles(std::string_view config_name, bool named_config,
                                bool only_record_size) {
  ChooserSearch search;
  platform::PathParts parts = platform::SplitPath(platform::ExpandPath(config_name));
  search.directory = Upcased(parts.directory);
  search.disk_directory = DiskDirectoryOf(parts.directory);
  std::string base = named_config ? Upcased(parts.name) : "*";
  search.extension = named_config ? Upcased(parts.extension) : ".PKO";
  search.pattern = base + search.extension;
  if (search.pattern.empty()) return search;

  // With the size rule, files of other sizes must not use up the 16 places.
  std::vector<platform::FoundFile> found = platform::FindFiles(
      search.disk_directory, search.pattern, only_record_size ? SIZE_MAX : kMaxChooserEntries);
  for (const platform::FoundFile& file : found) {
    if (search.entries.size() >= kMaxChooserEntries) break;
    if (only_record_size && file.size != kRecordSize) continue;
    search.entries.push_back(MakeEntry(file, search.disk_directory));
  }
  return search;
}

std::optional<std::string> DirectoryOfChoice(std::string_view config_name, bool named_config) {
  const platform::PathParts parts = platform::SplitPath(platform::ExpandPath(config_name));
  const std::string base = parts.name + parts.extension;
  if (named_config && base.find_first_of("*?") == std::string::npos) return std::nullopt;
  return DiskDirectoryOf(parts.directory);
}

void SortNewestFirst(std::vector<ChooserEntry>& entries) {
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (entries[i].stamp > entries[j].stamp) {
        ChooserEntry temporary = entries[i];
        entries[i] = entries[j];
        entries[j] = temporary;
      }
    }
  }
}

std::string ChosenName(const ChooserSearch& search, const ChooserEntry& entry,
                       std::string_view extension) {
  if (entry.file_name.size() < kTailLength) return search.disk_directory + entry.file_name;
  // The pattern's own extension back on a found file gives that file, also
  // when its name has no three-letter extension that cutting four
  // characters would remove.
  if (extension == search.extension) return search.disk_directory + entry.file_name;
  // When the extension to append names the found file's own, give back the
  // file's name as it stands on disk, so that it opens.
  if (platform::WildcardMatch(extension, entry.tail)) {
    return search.disk_directory + entry.file_name;
  }
  return search.disk_directory + entry.file_name.substr(0, entry.file_name.size() - kTailLength) +
         std::string(extension);
}

}  // namespace pelko::config
