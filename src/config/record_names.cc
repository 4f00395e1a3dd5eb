/*
 * Settles which path a name from a record stands for by asking the file system, and words the
 * message for one found nowhere. NotFoundLine lists the places that FindBesideRecord tries, so a
 * change to the search order belongs in both.
 */
#include "config/record_names.h"

#include "base/strings.h"
#include "platform/files.h"

namespace pelko::config {

namespace {

bool IsAbsolute(std::string_view name) {
  return name.starts_with('/');
}

std::string Beside(std::string_view name, std::string_view record_directory) {
  // Joined without a separator: record_directory must end in '/', as RecordDirectoryOf gives it.
  return std::string(record_directory) + std::string(name);
}

}  // namespace

NamedFile FindBesideRecord(std::string_view name, std::string_view record_directory) {
  if (name.empty()) return {};
  if (IsAbsolute(name) || record_directory.empty()) {
    return {std::string(name), platform::Exists(name)};
  }
  const std::string beside = Beside(name, record_directory);
  if (platform::Exists(beside)) return {beside, true};
  if (platform::Exists(name)) return {std::string(name), true};
  return {beside, false};
}

std::string RecordDirectoryOf(std::string_view record_file) {
  return platform::SplitPath(platform::ExpandPath(record_file)).directory;
}

std::string NotFoundLine(std::string_view what, std::string_view name,
                         std::string_view record_directory) {
  std::string line = std::string(what) + " file not found: " + PrintableText(name);
  if (IsAbsolute(name)) return line;
  const std::string current = platform::ExpandPath("");
  line += " (looked in ";
  // Both are expanded before comparing, so one directory spelled in two ways is named only once.
  if (!record_directory.empty() && platform::ExpandPath(record_directory) != current) {
    line += PrintableText(record_directory) + " and in ";
  }
  return line + PrintableText(current) + ")";
}

}  // namespace pelko::config
