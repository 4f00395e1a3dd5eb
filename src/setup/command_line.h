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
  // "--help" or "-h", or "--version", as the lone argument: the usage or the
  // version is written and no file is searched. Otherwise those words keep
  // the meaning of their letters (the S of "--version").
  bool UsageRequest = false;
  bool VersionRequest = false;
};

inline constexpr const char* kSetupUsage =
    "Usage: pelko-setup [CONFIG] [-OPTIONS]\n"
    "Changes a pelko configuration file in a menu: the files of CONFIG's directory\n"
    "(default: the current directory's *.PKO) are offered, and Save Changes writes.\n"
    "Option letters, after '-': S  CONFIG names the file itself (wildcards allowed);\n"
    "D, B  cells straight to the screen image, or not; M  mark the prompt's cursor.\n"
    "See pelko-setup(1).\n";

// args are the arguments after the program's name. Every character of every
// option argument counts, in order: D and B switch DirectVideo on and off, S
// sets NamedConfig, M sets MarkCursor; others are ignored. A lone "--help",
// "-h" or "--version" sets UsageRequest or VersionRequest instead.
SetupOptions ParseSetupCommandLine(const std::vector<std::string>& args);

}  // namespace pelko::setup
