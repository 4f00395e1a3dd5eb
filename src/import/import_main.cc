#include "import/import_main.h"

#include <iterator>
#include <set>

#include "base/status.h"
#include "base/version.h"
#include "config/config_record.h"
#include "config/record_file.h"
#include "config/record_names.h"
#include "import/import_plan.h"
#include "import/source_entries.h"
#include "phrases/phrase_file_rewrite.h"
#include "platform/files.h"

namespace pelko::importer {

namespace {

constexpr std::string_view kProgram = "pelko-import: ";

// The source's bytes and whether it carries a fortune index.
struct Source {
  platform::FileBytes bytes;
  bool has_index = false;
};

constexpr std::string_view kIndexExtension = ".dat";

// The .dat index of a fortune file named with it (as a "*" in the fortune
// directory names both): binary data, no phrases.
bool IsFortuneIndex(const std::string& name) {
  return name.size() > kIndexExtension.size() && name.ends_with(kIndexExtension) &&
         platform::Exists(name.substr(0, name.size() - kIndexExtension.size()),
                          platform::NameCase::kExact);
}

Status ReadSource(const std::string& name, std::istream& in, Source& source) {
  if (name == "-") {
    char piece[65536];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
      source.bytes.Append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return Status::Failed(EIO, "standard input: cannot be read");
    return Status::Ok();
  }
  // A name typed on the command line is the user's own: opened as it stands.
  source.has_index =
      platform::Exists(name + std::string(kIndexExtension), platform::NameCase::kExact);
  return platform::ReadFile(name, source.bytes, SIZE_MAX, platform::NameCase::kExact);
}

}  // namespace

std::optional<ImportCommandLine> ParseImportCommandLine(const std::vector<std::string>& args) {
  ImportCommandLine line;
  std::vector<std::string> names;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--dry-run") {
      line.dry_run = true;
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      return std::nullopt;
    } else {
      names.push_back(arg);
    }
  }
  if (names.size() < 2) return std::nullopt;
  line.config_file = names.front();
  line.sources.assign(names.begin() + 1, names.end());
  return line;
}

int ImportMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kImportHelp;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "pelko-import " << kPelkoVersion << '\n';
    return 0;
  }
  const std::optional<ImportCommandLine> line = ParseImportCommandLine(args);
  if (!line) {
    err << kImportUsageLine << '\n';
    return kImportUsageStatus;
  }
  const config::RecordLoad load = config::LoadRecord(line->config_file);
  if (const Status& read = load.loaded.read; !read.ok()) {
    err << kProgram << read.message() << '\n';
    return kImportFailedStatus;
  }
  const config::ConfigRecord& record = load.record;
  // Where pelko finds it: a relative name beside the record first.
  const std::string target = config::FindBesideRecord(record.PhraseFile.view(),
                                                      config::RecordDirectoryOf(line->config_file))
                                 .path;
  if (target.empty()) {
    err << kProgram << line->config_file << ": names no tag-phrase file\n";
    return kImportFailedStatus;
  }
  // Every source is read before the file is touched: a source that fails
  // leaves it as it was.
  std::vector<std::string> entries;
  // A file named twice (a shell pattern over the fortune directory names
  // each file and its ".u8" link) is read once.
  std::set<platform::FileIdentity> read_already;
  for (const std::string& name : line->sources) {
    if (IsFortuneIndex(name)) continue;
    if (name != "-") {
      std::optional<platform::FileIdentity> identity = platform::IdentityOf(name);
      if (identity && !read_already.insert(*identity).second) continue;
    }
    Source source;
    if (Status read = ReadSource(name, in, source); !read.ok()) {
      err << kProgram << read.message() << '\n';
      return kImportFailedStatus;
    }
    const std::string_view bytes = source.bytes.view();
    std::vector<std::string> found = SourceEntries(bytes, FormatOf(bytes, source.has_index));
    if (entries.empty()) {
      entries = std::move(found);
    } else {
      entries.insert(entries.end(), std::make_move_iterator(found.begin()),
                     std::make_move_iterator(found.end()));
    }
  }
  const config::TextMode mode = config::TextModeOf(record);
  ImportCounts counts;
  Status written = Status::Ok();
  if (line->dry_run) {
    // A dry run only reads: a file that is not there is planned as empty and
    // not made.
    std::string bytes;
    written = platform::ReadFile(target, bytes);
    if (written.missing()) written = Status::Ok();
    if (written.ok()) counts = PlanImport(bytes, mode, entries).counts;
  } else {
    written = phrases::RewritePhraseFile(target, [&](std::string_view bytes) {
      const ImportPlan plan = PlanImport(bytes, mode, entries);
      counts = plan.counts;
      return ImportedFile(bytes, plan, mode);
    });
  }
  if (!written.ok()) {
    err << kProgram << written.message() << '\n';
    return kImportFailedStatus;
  }
  out << SummaryLine(counts, mode, target) << '\n';
  return 0;
}

}  // namespace pelko::importer
