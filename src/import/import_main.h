// pelko-import from its command line to its exit status: the entries of the
// sources added to the tag-phrase file of a configuration, as a run of pelko
// changes that file (under its lock, onto the file as it is then).
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::importer {

inline constexpr std::string_view kImportUsageLine =
    "Usage: pelko-import [--dry-run] CONFIG SOURCE...";
// What "--help" or "-h" writes: the usage line and what it does.
inline constexpr std::string_view kImportHelp =
    "Usage: pelko-import [--dry-run] CONFIG SOURCE...\n"
    "Adds the entries of fortune files and of lists of one phrase a line (SOURCE;\n"
    "- is standard input) to the tag-phrase file that the configuration file\n"
    "CONFIG names. --dry-run counts them and writes nothing. See pelko-import(1).\n";
inline constexpr int kImportFailedStatus = 1;
inline constexpr int kImportUsageStatus = 2;

struct ImportCommandLine {
  bool dry_run = false;
  std::string config_file;
  std::vector<std::string> sources;  // "-" for standard input
};

// args are the arguments after the program's name: "--dry-run" anywhere
// before a "--", then the configuration and at least one source. Nothing
// when they are not that (another option, too few names).
std::optional<ImportCommandLine> ParseImportCommandLine(const std::vector<std::string>& args);

// Runs the import. A lone "--help" or "-h" writes kImportHelp to out, a lone
// "--version" the version line, status 0. A source X.dat beside a file X is
// that fortune file's index and is passed over, and a file named again
// (another name or a link of one read already) is read once. The summary goes to out; 0 when it
// ran, added or not. kImportFailedStatus, with one line on err naming what failed and nothing
// written, when the configuration, a source or the tag-phrase file could not
// be read or the file not written; kImportUsageStatus with the usage line on
// err for a wrong command line. in is read for the source "-". Out of
// memory escapes as std::bad_alloc, before anything is written.
int ImportMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

}  // namespace pelko::importer
