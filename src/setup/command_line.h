// The set-up utility's command line: an optional configuration name and
// option arguments beginning with '-' that carry the letters D, B, S and M.
#pragma once

#include <string>
#include <vector>

namespace pelko::setup {

struct SetupOptions {
  bool DirectVideo = false;
  bool MarkCursor = false;
  bool NamedConfig = false;
  // Argument 1 as given (the chooser expands and upper-cases it), or "*" for
  // every configuration file of the current directory.
  std::string config_name = "*";
};

// args are the arguments after the program's name. Every character of every
// option argument counts, in order: D and B switch DirectVideo on and off, S
// sets NamedConfig, M sets MarkCursor; others are ignored.
SetupOptions ParseSetupCommandLine(const std::vector<std::string>& args);

}  // namespace pelko::setup
