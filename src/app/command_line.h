// The main program's command line: reply file, configuration name and the
// option letters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "config/config_record.h"
#include "platform/file_path.h"

namespace pelko::app {

struct CommandLine {
  // Arguments after the program's name, less --explain and --header with
  // its value, which stand anywhere and count for nothing else.
  std::size_t argument_count = 0;
  // The reply is opened by its name as typed, which a case-sensitive file
  // system needs; PC mode shows it upper-cased (ShownReplyName). The
  // configuration argument is searched as typed (a file, a pattern or a
  // directory). An absent argument gives empty names.
  platform::FilePath reply_path;
  ShortString<255> reply_upcased;
  std::string config_argument;
  ShortString<127> option_letters;  // argument 3 as given, when it was read
  bool AutoMode = false;
  bool DirectVideo = false;
  bool MarkCursor = false;
  bool SecondPage = false;
  bool NamedConfig = false;
  // The reply named "-": the block goes to standard output.
  bool ReplyToOutput = false;
  // A lone argument beginning with '-' names no reply: it asks for the
  // usage line, or for the version with "--version", and no file is made.
  bool UsageRequest = false;
  bool VersionRequest = false;
  // --explain: tell which rule of the rules file chooses the record, and sign nothing.
  bool Explain = false;
  // Each --header 'Name: value', as given: headers for a reply without its own.
  std::vector<std::string> headers;
  // A --header with no value after it: the run stops with the usage line.
  bool HeaderWithoutValue = false;
};

// The reply name that means standard output.
inline constexpr std::string_view kStandardOutputName = "-";

// args are the arguments after the program's name. "--explain", and
// "--header VALUE" or "--header=VALUE", are taken out first, wherever they
// stand; the rest are read as before. Option letters are read
// only when there are exactly three arguments: each character of the third,
// in either case, switches on its flag (A, D, M, P, S); others are ignored.
// DirectVideo switches SecondPage off. A lone argument beginning with '-'
// sets UsageRequest (VersionRequest for "--version") and names no reply.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The reply's name as the run shows it: PC mode upper-cased and cut to 255
// bytes, Unicode mode as typed.
std::string ShownReplyName(const CommandLine& line, config::TextMode mode);

}  // namespace pelko::app
