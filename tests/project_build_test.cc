// The habits of the build: a plain configure needs neither GoogleTest nor
// Google Benchmark, and every test has a stable, readable name.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

using test_support::CommandResult;
using test_support::RunCommand;
using test_support::ShellQuoted;

// The names ctest lists for a build (with ctest's options, such as a label's).
std::vector<std::string> TestNames(const std::string& build_dir = PELKO_BINARY_DIR,
                                   const std::string& options = "") {
  const CommandResult listing = RunCommand(ShellQuoted(PELKO_CTEST_COMMAND) + " -N --test-dir " +
                                           ShellQuoted(build_dir) + options);
  EXPECT_EQ(listing.status, 0) << listing.output;
  const std::regex line(R"(^ *Test +#[0-9]+: (.*)$)");
  std::vector<std::string> names;
  std::istringstream in(listing.output);
  for (std::string text; std::getline(in, text);) {
    std::smatch match;
    if (std::regex_match(text, match, line)) names.push_back(match[1]);
  }
  return names;
}

TEST(ProjectBuild, ConfiguresWithoutTheTestLibraries) {
  test_support::TempDir dir;
  const CommandResult configure = RunCommand(
      ShellQuoted(PELKO_CMAKE_COMMAND) + " -S " + ShellQuoted(PELKO_SOURCE_DIR) + " -B " +
      ShellQuoted(dir.Path("build")) + " -G " + ShellQuoted(PELKO_CMAKE_GENERATOR) +
      " -DCMAKE_CXX_COMPILER=" + ShellQuoted(PELKO_CXX_COMPILER) +
      " -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>&1");
  ASSERT_EQ(configure.status, 0) << configure.output;
  EXPECT_NE(configure.output.find("GoogleTest not found: the tests are off"), std::string::npos)
      << configure.output;
  EXPECT_NE(configure.output.find("Google Benchmark not found: the benchmarks are off"),
            std::string::npos)
      << configure.output;
  // The layer check is a CMake script, so it stays.
  EXPECT_EQ(TestNames(dir.Path("build")),
            std::vector<std::string>{"Layers.SourceTreeKeepsItsLayers"});
}

// ctest -L unit, e2e, install or build picks a part of the tests: each test
// is in one of them.
TEST(ProjectBuild, EveryTestHasALabel) {
  EXPECT_EQ(TestNames(PELKO_BINARY_DIR, " -LE '^(unit|e2e|install|build)$'"),
            std::vector<std::string>{});
  EXPECT_FALSE(TestNames(PELKO_BINARY_DIR, " -L '^unit$'").empty());
}

// A parameterized case is named by its suite, never by a printed value that
// may hold an address: the same names each time, short, in plain characters.
TEST(ProjectBuild, TestNamesAreStableAndReadable) {
  const std::vector<std::string> names = TestNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(TestNames(), names);
  const std::regex plain("[A-Za-z0-9_./-]+");
  for (const std::string& name : names) {
    EXPECT_LE(name.size(), 200u) << name;
    EXPECT_TRUE(std::regex_match(name, plain)) << name;
  }
}

}  // namespace
}  // namespace pelko
