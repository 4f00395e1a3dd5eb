/*
 * Finds the file a relative or absolute name means by probing the disk in a fixed order, and words
 * the line shown when nothing is there. The lookup and the message both branch on IsAbsolute, so
 * directories are listed for relative names only.
 */
#include "config/record_names.h"

#include "platform/files.h"

namespace pelko::config {

namespace {

bool IsAbsolute(std::string_view name) {
  return name.starts_with('/');
}

std::string Beside(std::string_view name, std::string_view record_directory) {
  // Nothing is put between the two parts, so record_directory has to end in '/': "/a/" and "B.SIG"
  // give "/a/B.SIG".
  return std::string(record_directory) + std::string(name);
}

// A name from a file may hold any byte: none reaches the terminal as a
// control character.
std::string Printable(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    // Where char is signed, a byte such as 0xFF is negative and would pass the test for values
    // below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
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
  std::string line = std::string(what) + " file not found: " + Printable(name);
  if (IsAbsolute(name)) return line;
  // Both sides are compared in expanded form, so a record in the current directory does not get
  // the same place listed twice.
  const std::string current = platform::ExpandPath("");
  line += " (looked in ";
  if (!record_directory.empty() && platform::ExpandPath(record_directory) != current) {
    line += Printable(record_directory) + " and in ";
  }
  return line + Printable(current) + ")";
}

}  // namespace pelko::config
