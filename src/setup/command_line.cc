/*
 * Turns the arguments into SetupOptions in one pass, once a lone help or version word has been
 * dealt with.
 */
#include "setup/command_line.h"

#include "base/strings.h"

namespace pelko::setup {

SetupOptions ParseSetupCommandLine(const std::vector<std::string>& args) {
  SetupOptions options;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "--version")) {
    options.VersionRequest = args[0] == "--version";
    options.UsageRequest = !options.VersionRequest;
    return options;
  }
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] != '-') continue;
    // The leading '-' is read too and falls to default. The last D or B wins, so "-dbd" leaves
    // DirectVideo on.
    for (char c : arg) {
      switch (UpcaseChar(static_cast<uint8_t>(c))) {
        case 'D':
          options.DirectVideo = true;
          break;
        case 'B':
          options.DirectVideo = false;
          break;
        case 'S':
          options.NamedConfig = true;
          break;
        case 'M':
          options.MarkCursor = true;
          break;
        default:
          break;
      }
    }
  }
  // Only the first argument can be the name; an empty one replaces the "*" too.
  if (!args.empty() && !(args[0].size() > 0 && args[0][0] == '-')) options.config_name = args[0];
  return options;
}

}  // namespace pelko::setup
