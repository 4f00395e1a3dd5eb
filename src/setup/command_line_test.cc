/*
 * Feeds tables of argument lists to ParseSetupCommandLine and compares the fields of the options
 * it returns. The first table covers the name and the option letters, the second the words that
 * ask for usage or version. Each row is parsed afresh, so rows do not depend on one another.
 */
#include "setup/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pelko::setup {
namespace {

// Rows with both D and B pin down that the later letter wins: "-D" then "-b" ends off, "-BD" ends
// on.
TEST(SetupCommandLine, NameAndOptionLetters) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
    bool direct, mark, named;
  } cases[] = {
      {{}, "*", false, false, false},
      {{"home.pko"}, "home.pko", false, false, false},
      {{"Dir/Home.Pko", "-d"}, "Dir/Home.Pko", true, false, false},
      {{"-S"}, "*", false, false, true},
      {{"-s", "x.pko"}, "*", false, false, true},  // a name only as argument 1
      {{"x", "-D", "-b"}, "x", false, false, false},
      {{"x", "-BD"}, "x", true, false, false},
      {{"x", "-dbd", "-m"}, "x", true, true, false},
      {{"x", "-xyz?"}, "x", false, false, false},
      {{"x", "m", "s"}, "x", false, false, false},  // not option arguments
      {{"-"}, "*", false, false, false},
      {{"", "-m"}, "", false, true, false},
  };
  for (const Case& test : cases) {
    // EXPECT_EQ does not stop the loop, so the printed list tells which row failed.
    std::string shown = ::testing::PrintToString(test.args);
    SetupOptions options = ParseSetupCommandLine(test.args);
    EXPECT_EQ(options.config_name, test.name) << shown;
    EXPECT_EQ(options.DirectVideo, test.direct) << shown;
    EXPECT_EQ(options.MarkCursor, test.mark) << shown;
    EXPECT_EQ(options.NamedConfig, test.named) << shown;
  }
}

// The words are matched whole: "-hs" is read as letters, where h does nothing and s sets
// NamedConfig.
TEST(SetupCommandLine, HelpAndVersionOnlyAsTheLoneArgument) {
  struct Case {
    std::vector<std::string> args;
    bool usage, version, named;
  } cases[] = {
      {{"--help"}, true, false, false},
      {{"-h"}, true, false, false},
      {{"--version"}, false, true, false},
      // Beside a name they are option arguments as ever: S in "--version".
      {{"dir/", "--version"}, false, false, true},
      {{"dir/", "-h"}, false, false, false},
      {{"-hs"}, false, false, true},
  };
  for (const Case& test : cases) {
    std::string shown = ::testing::PrintToString(test.args);
    SetupOptions options = ParseSetupCommandLine(test.args);
    EXPECT_EQ(options.UsageRequest, test.usage) << shown;
    EXPECT_EQ(options.VersionRequest, test.version) << shown;
    EXPECT_EQ(options.NamedConfig, test.named) << shown;
  }
}

}  // namespace
}  // namespace pelko::setup
