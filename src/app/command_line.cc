/*
 * Reads the arguments in two passes that share one CommandLine. TakeRuleOptions first lifts out
 * the rule options and records them; ParseCommandLine then reads what it returns by position, so
 * neither the count nor the positions see those options. SwitchOn turns each character of the
 * third argument into a flag.
 */
#include "app/command_line.h"

#include "base/strings.h"

namespace pelko::app {

namespace {

constexpr std::size_t kOptionArgumentCount = 3;
constexpr std::string_view kExplainOption = "--explain";
constexpr std::string_view kHeaderOption = "--header";

// The arguments left when the rule options are taken out of args.
std::vector<std::string> TakeRuleOptions(const std::vector<std::string>& args, CommandLine& line) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == kExplainOption) {
      line.Explain = true;
    } else if (arg == kHeaderOption) {
      // The next argument is the value whatever it looks like: "--header --explain" keeps
      // "--explain" as a header and leaves Explain false.
      if (i + 1 < args.size()) {
        line.headers.push_back(args[++i]);
      } else {
        line.HeaderWithoutValue = true;
      }
    } else if (arg.starts_with(kHeaderOption) && arg[kHeaderOption.size()] == '=') {
      // "--header=Cc: b" has its '=' at index 8, so the value starts at 9; "--headers" fails that
      // test and stays an ordinary argument.
      line.headers.push_back(arg.substr(kHeaderOption.size() + 1));
    } else {
      rest.push_back(arg);
    }
  }
  return rest;
}

void SwitchOn(CommandLine& line, uint8_t letter) {
  switch (UpcaseChar(letter)) {
    case 'A':
      line.AutoMode = true;
      break;
    case 'D':
      line.DirectVideo = true;
      break;
    case 'M':
      line.MarkCursor = true;
      break;
    case 'P':
      line.SecondPage = true;
      break;
    case 'S':
      line.NamedConfig = true;
      break;
    default:
      break;
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& all_args) {
  CommandLine line;
  const std::vector<std::string> args = TakeRuleOptions(all_args, line);
  line.argument_count = args.size();
  // A "-" with a configuration after it gets past this test and is read as a reply name.
  if (args.size() == 1 && args[0].starts_with('-')) {
    line.VersionRequest = args[0] == "--version";
    line.UsageRequest = !line.VersionRequest;
    return line;
  }
  if (args.size() >= 1) {
    line.reply_path = platform::FilePath(args[0]);
    line.reply_upcased = UpcasedCopy(ShortString<255>(args[0]));
    line.ReplyToOutput = args[0] == kStandardOutputName;
  }
  if (args.size() >= 2) line.config_argument = args[1];
  if (args.size() == kOptionArgumentCount) {
    line.option_letters.Assign(args[2]);
    for (std::size_t i = 0; i < line.option_letters.size(); ++i) {
      SwitchOn(line, line.option_letters[i]);
    }
    // Settled after the loop, so "pd" and "dp" both end with DirectVideo alone.
    if (line.SecondPage && line.DirectVideo) line.SecondPage = false;
  }
  return line;
}

std::string ShownReplyName(const CommandLine& line, config::TextMode mode) {
  return mode == config::TextMode::kPc ? line.reply_upcased.str() : line.reply_path.str();
}

}  // namespace pelko::app
