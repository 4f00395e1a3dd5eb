// scripts/install and scripts/install-deps as a user who is not root: the
// missing packages are told as one apt-get line and nothing is installed or
// run through sudo; with the packages present the programs build and install
// into ~/.local without root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/in_child.h"
#include "support/installed_files.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
using test_support::CommandResult;
using test_support::RunCommand;
using test_support::ShellQuoted;
using test_support::TempDir;

const std::string kSourceDir = PELKO_SOURCE_DIR;

// A folder the unprivileged child may write.
fs::path OwnFolder(const TempDir& dir, const std::string& name) {
  fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::group_exec,
                  fs::perm_options::add);
  fs::path folder = dir.path() / name;
  fs::create_directories(folder);
  if (geteuid() == 0) {
    EXPECT_EQ(chown(folder.c_str(), test_support::kUnprivilegedId, test_support::kUnprivilegedId),
              0);
  }
  return folder;
}

// A copy of the source tree (without build trees and history) in a folder
// the unprivileged child may read: the clone itself may sit in a home
// nobody else may enter, such as root's /root.
fs::path ReachableSourceTree(const TempDir& dir) {
  fs::path tree = OwnFolder(dir, "source");
  for (const auto& entry : fs::directory_iterator(kSourceDir)) {
    const std::string name = entry.path().filename().string();
    if (name == "build" || name == ".git") continue;
    fs::copy(entry.path(), tree / name, fs::copy_options::recursive);
  }
  if (geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
      EXPECT_EQ(lchown(entry.path().c_str(), test_support::kUnprivilegedId,
                       test_support::kUnprivilegedId),
                0);
    }
  }
  return tree;
}

// Runs the sh command line as the unprivileged user (when the tests run as
// root): its exit status and its output, standard error included.
CommandResult RunUnprivileged(const std::string& command) {
  test_support::ChildRun run = test_support::RunInChildWithReport(true, [&](std::string& report) {
    CommandResult result = RunCommand(command + " 2>&1");
    report = result.output;
    return result.status;
  });
  return {run.code, run.report};
}

TEST(InstallDeps, WithoutRootMissingPackagesAreOneLineToRun) {
  TempDir dir;
  fs::path stubs = OwnFolder(dir, "stubs");
  // The script as the other user can reach it, wherever the clone is.
  fs::copy_file(kSourceDir + "/scripts/install-deps", stubs / "install-deps");
  // Every package missing; sudo and apt-get leave a mark when called.
  dir.Write("stubs/dpkg-query", "#!/bin/sh\nexit 1\n");
  for (const char* tool : {"sudo", "apt-get"}) {
    dir.Write(std::string("stubs/") + tool,
              std::string("#!/bin/sh\ntouch \"$(dirname \"$0\")/called-") + tool + "\"\n");
  }
  for (const char* tool : {"dpkg-query", "sudo", "apt-get"}) {
    fs::permissions(stubs / tool, fs::perms::all);
  }
  CommandResult run = RunUnprivileged("env PATH=" + ShellQuoted(stubs.string()) + ":\"$PATH\" " +
                                      ShellQuoted((stubs / "install-deps").string()) + " build");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_FALSE(fs::exists(stubs / "called-sudo"));
  EXPECT_FALSE(fs::exists(stubs / "called-apt-get"));
  std::size_t lines = 0;
  std::string apt_line;
  for (std::size_t from = 0, end; (end = run.output.find('\n', from)) != std::string::npos;
       from = end + 1) {
    std::string line = run.output.substr(from, end - from);
    if (line.find("apt-get") != std::string::npos) {
      ++lines;
      apt_line = line;
    }
  }
  EXPECT_EQ(lines, 1u) << run.output;
  // A fresh system or a container image has no package lists yet.
  EXPECT_NE(apt_line.find("apt-get update && apt-get install "), std::string::npos) << apt_line;
  // What building needs, and nothing the tests or the fuzz build add.
  for (const char* package : {"g++", "cmake", "ninja-build", "libncurses-dev", "libutf8proc-dev"}) {
    EXPECT_NE(apt_line.find(std::string(" ") + package), std::string::npos) << package;
  }
  for (const char* package : {"libgtest-dev", "clang", "tmux", "dpkg-dev"}) {
    EXPECT_EQ(apt_line.find(std::string(" ") + package), std::string::npos) << package;
  }
}

// The build that this runs is the same from every tree: once is enough.
bool BaselineTree() {
  const std::string cache =
      TempDir::ReadFileBytes(std::string(PELKO_BINARY_DIR) + "/CMakeCache.txt");
  return cache.find("PELKO_TUNED:BOOL=ON") == std::string::npos &&
         cache.find("PELKO_SANITIZE:BOOL=ON") == std::string::npos;
}

TEST(Install, IntoTheHomeFolderNeedsNoRoot) {
  if (!BaselineTree()) GTEST_SKIP() << "runs in the baseline tree";
  TempDir dir;
  const fs::path source = ReachableSourceTree(dir);
  if (RunUnprivileged(ShellQuoted((source / "scripts/install-deps").string()) + " build").status !=
      0) {
    GTEST_SKIP() << "the packages for building are not all installed";
  }
  fs::path home = OwnFolder(dir, "home");
  fs::path trees = OwnFolder(dir, "trees");
  // The prefix is the default, ~/.local.
  CommandResult run = RunUnprivileged("env HOME=" + ShellQuoted(home.string()) +
                                      " PELKO_BUILD_DIR=" + ShellQuoted(trees.string()) +
                                      " CMAKE_BUILD_PARALLEL_LEVEL=4 PELKO_TUNED_INSTALL=no " +
                                      ShellQuoted((source / "scripts/install").string()));
  ASSERT_EQ(run.status, 0) << run.output;

  std::set<std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(home / ".local")) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), home / ".local"));
  }
  const std::set<std::string> expected = test_support::BaselineInstallFiles();
  // The tuned build is left out here: it builds the same way, at twice the time.
  EXPECT_EQ(files, expected);
  // Only the programs were built.
  EXPECT_FALSE(fs::exists(trees / "install-baseline" / "tests")) << "the tests were configured";

  CommandResult usage =
      RunUnprivileged(ShellQuoted((home / ".local" / "bin" / "pelko").string()) + " </dev/null");
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.output, "Usage: Pelko replyfile configfile [-options]\n");

  // The programs come without their debugging sections.
  for (const char* program : {"pelko", "pelko-setup", "pelko-import"}) {
    CommandResult sections = RunCommand(
        "readelf -S " + ShellQuoted((home / ".local" / "bin" / program).string()) + " 2>&1");
    EXPECT_EQ(sections.status, 0) << sections.output;
    EXPECT_EQ(sections.output.find(".debug_info"), std::string::npos) << program;
  }
  // The manifest names every file installed, the way to uninstall.
  std::set<std::string> listed;
  std::string manifest = TempDir::ReadFileBytes((trees / "install_manifest.txt").string());
  for (std::size_t from = 0, end; (end = manifest.find('\n', from)) != std::string::npos;
       from = end + 1) {
    listed.insert(fs::relative(manifest.substr(from, end - from), home / ".local").string());
  }
  EXPECT_EQ(listed, expected) << manifest;
}

}  // namespace
}  // namespace pelko
