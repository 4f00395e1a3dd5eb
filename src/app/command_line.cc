#include "app/command_line.h"

#include "base/strings.h"

namespace pelko::app {

namespace {

constexpr std::size_t kOptionArgumentCount = 3;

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

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  line.ArgumentCount = args.size();
  if (args.size() >= 1) {
    line.ReplyFile = args[0];
    line.ReplyName = UpcasedCopy(ShortString<255>(args[0]));
  }
  if (args.size() >= 2) {
    line.ConfigFile = args[1];
    line.ConfigName = UpcasedCopy(ShortString<127>(args[1]));
  }
  if (args.size() == kOptionArgumentCount) {
    line.OptionLetters.Assign(args[2]);
    for (std::size_t i = 0; i < line.OptionLetters.size(); ++i) {
      SwitchOn(line, line.OptionLetters[i]);
    }
    if (line.SecondPage && line.DirectVideo) line.SecondPage = false;
  }
  return line;
}

}  // namespace pelko::app
