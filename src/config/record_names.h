// Where the files a record names are found. A record made for a DOS-style
// current directory names its sig and tag-phrase files without a directory;
// such a name is looked up beside the record, then in the current
// directory, and a file that is in neither is made beside the record.
#pragma once

#include <string>
#include <string_view>

namespace pelko::config {

struct NamedFile {
  std::string path;    // the name to open, or to make the file under
  bool found = false;  // something is there
};

// An absolute name as it stands; a relative one in record_directory when
// it is there (letters matched in either case where the name as it stands
// finds nothing), else in the current directory when it is there, else in
// record_directory. An empty record_directory is the current directory; an
// empty name is found nowhere.
NamedFile FindBesideRecord(std::string_view name, std::string_view record_directory);

// The absolute directory, with its trailing '/', of the record's file.
std::string RecordDirectoryOf(std::string_view record_file);

// The one line that tells of a named file found nowhere, what being "sig"
// or "tag-phrase", with the directories it was looked for in (a relative
// name's), a control character of a name shown as '?'; without the
// program's prefix.
std::string NotFoundLine(std::string_view what, std::string_view name,
                         std::string_view record_directory);

}  // namespace pelko::config
