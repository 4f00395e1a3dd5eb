// The Debian package as CPack makes it from this build tree (what
// scripts/package does with a tree of its own): its name, its files under
// /usr, the library dependencies it declares, and the programs run from
// where the package puts them, extracted into a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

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

const std::string kBinaryDir = PELKO_BINARY_DIR;

bool HaveCommand(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

std::string CacheValue(const std::string& name) {
  std::istringstream cache(TempDir::ReadFileBytes(kBinaryDir + "/CMakeCache.txt"));
  for (std::string line; std::getline(cache, line);) {
    if (line.starts_with(name + ":")) return line.substr(line.find('=') + 1);
  }
  return "";
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The shared libraries a program asks for by name (its NEEDED entries).
std::string NeededLibraries(const std::string& program) {
  return RunCommand("LC_ALL=C readelf -d " + ShellQuoted(program) + " 2>/dev/null | grep NEEDED")
      .output;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kBinaryDir + "/CPackConfig.cmake")) {
      GTEST_SKIP() << "this tree makes no package (the tuned build installs only pelko-v3)";
    }
    ASSERT_TRUE(HaveCommand("dpkg-shlibdeps")) << "dpkg-dev is missing: scripts/install-deps test";
    CommandResult made =
        RunCommand("cpack --config " + ShellQuoted(kBinaryDir + "/CPackConfig.cmake") + " -B " +
                   ShellQuoted(dir_.Path("out")) + " 2>&1");
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string arch = Trimmed(RunCommand("dpkg --print-architecture").output);
    deb_ = dir_.Path("out/pelko_" + CacheValue("CMAKE_PROJECT_VERSION") + "_" + arch + ".deb");
    ASSERT_TRUE(fs::exists(deb_)) << made.output;
    CommandResult extracted = RunCommand("dpkg-deb -x " + ShellQuoted(deb_) + " " +
                                         ShellQuoted(dir_.Path("root")) + " 2>&1");
    ASSERT_EQ(extracted.status, 0) << extracted.output;
    usr_ = dir_.path() / "root" / "usr";
  }

  TempDir dir_;
  std::string deb_;
  fs::path usr_;
};

TEST_F(PackageTest, HoldsBothProgramsTheWrapperTheManualPagesAndTheShippedFiles) {
  std::set<std::string> files;
  for (auto& entry : fs::recursive_directory_iterator(dir_.path() / "root")) {
    if (!entry.is_directory()) {
      files.insert(fs::relative(entry.path(), dir_.path() / "root").string());
    }
  }
  std::set<std::string> expected;
  for (const std::string& file : test_support::BaselineInstallFiles())
    expected.insert("usr/" + file);
  // Only the package says which of lintian's findings are false.
  expected.insert("usr/share/lintian/overrides/pelko");
  EXPECT_EQ(files, expected);
  // What Debian's policy asks: the licence as the copyright file, and the
  // manual pages and the changelog compressed with gzip.
  EXPECT_EQ(TempDir::ReadFileBytes((usr_ / "share/doc/pelko/copyright").string()),
            TempDir::ReadFileBytes(std::string(PELKO_SOURCE_DIR) + "/LICENSE"));
  for (const std::string& file : files) {
    if (!file.ends_with(".gz")) continue;
    const std::string bytes = TempDir::ReadFileBytes((dir_.path() / "root" / file).string());
    EXPECT_TRUE(bytes.starts_with("\x1f\x8b")) << file;
    const CommandResult unpacked =
        RunCommand("gzip -dc " + ShellQuoted((dir_.path() / "root" / file).string()));
    EXPECT_EQ(unpacked.status, 0) << file;
    const std::string page = fs::path(file).stem().string();  // pelko.1
    if (file.find("/man1/") != std::string::npos) {
      EXPECT_EQ(unpacked.output,
                TempDir::ReadFileBytes(std::string(PELKO_SOURCE_DIR) + "/docs/man/" + page))
          << file;
    }
  }
  for (const char* program : {"pelko", "pelko-setup", "pelko-import", "pelko-edit"}) {
    EXPECT_NE(fs::status(usr_ / "bin" / program).permissions() & fs::perms::others_exec,
              fs::perms::none)
        << program;
  }
  // Stripped as Debian strips: no debugging sections, no compiler notes.
  for (const char* program : {"pelko", "pelko-setup", "pelko-import"}) {
    const std::string sections =
        RunCommand("LC_ALL=C readelf -S " + ShellQuoted((usr_ / "bin" / program).string())).output;
    for (const char* section : {".debug_info", ".comment"}) {
      EXPECT_EQ(sections.find(section), std::string::npos) << program << " " << section;
    }
  }
}

TEST_F(PackageTest, DependsOnTheLibrariesTheProgramsLink) {
  const std::string depends = RunCommand("dpkg-deb -f " + ShellQuoted(deb_) + " Depends").output;
  const std::string needed = NeededLibraries((usr_ / "bin" / "pelko").string()) +
                             NeededLibraries((usr_ / "bin" / "pelko-setup").string());
  // Each library named by its package: libncursesw6 and libtinfo6 where
  // curses is linked, libutf8proc2 where it is not linked in ...
  for (const char* library : {"libncursesw", "libtinfo", "libutf8proc", "libstdc++", "libc.so"}) {
    if (needed.find(library) == std::string::npos) continue;
    std::string package = std::string(library);
    if (package.ends_with(".so")) package.resize(package.size() - 3);
    EXPECT_NE(depends.find(package), std::string::npos) << library << "\n" << depends;
  }
  // Loaded when a word is first broken and when a terminal is first opened,
  // so that no program need name them.
  EXPECT_NE(depends.find("libicu"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libncursesw"), std::string::npos) << depends;
}

TEST_F(PackageTest, ProgramsRunFromWhereThePackagePutsThem) {
  const fs::path bin = usr_ / "bin";
  CommandResult usage = RunCommand(ShellQuoted((bin / "pelko").string()) + " </dev/null 2>&1");
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.output, "Usage: Pelko replyfile configfile [-options]\n");
  CommandResult import_usage =
      RunCommand(ShellQuoted((bin / "pelko-import").string()) + " </dev/null 2>&1");
  EXPECT_EQ(import_usage.status, 2);
  EXPECT_EQ(import_usage.output, "Usage: pelko-import [--dry-run] CONFIG SOURCE...\n");

  // No configuration file in the directory: pelko-setup ends at once, saying so.
  fs::create_directories(dir_.path() / "empty");
  CommandResult setup =
      RunCommand("cd " + ShellQuoted(dir_.Path("empty")) + " && " +
                 ShellQuoted((bin / "pelko-setup").string()) + " </dev/null 2>&1");
  EXPECT_EQ(setup.status, 0) << setup.output;
  EXPECT_EQ(setup.output, "pelko-setup: no configuration file (448 bytes) matches " +
                              fs::canonical(dir_.path() / "empty").string() + "/*.PKO\n");

  // A copy of the shipped files signs a reply at once with option A, run by
  // the packaged pelko-edit, which finds the packaged pelko beside it.
  const fs::path own = dir_.path() / "own";
  fs::create_directories(own);
  for (auto& entry : fs::directory_iterator(usr_ / "share" / "pelko")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), own / entry.path().filename());
  }
  const std::string quoted = "On Monday, Ann wrote:\n> Lunch on Friday?\n";
  const std::string reply = dir_.Write("own/REPLY.TXT", quoted);
  CommandResult signed_run =
      RunCommand("cd " + ShellQuoted(own.string()) +
                 " && env -u PELKO_PROGRAM VISUAL=" + ShellQuoted("printf 'Friday it is.\\n' >>") +
                 " PELKO_OPTIONS=-a PELKO_CONFIG=PELKO.PKO " +
                 ShellQuoted((bin / "pelko-edit").string()) + " REPLY.TXT </dev/null 2>&1");
  EXPECT_EQ(signed_run.status, 0) << signed_run.output;
  EXPECT_EQ(signed_run.output, "");
  const std::string written = quoted + "Friday it is.\n";
  const std::string after = TempDir::ReadFileBytes(reply);
  EXPECT_TRUE(after.starts_with(written)) << after;
  EXPECT_GT(after.size(), written.size() + 100) << after;
  // The shipped record is in Unicode mode: the separator readers know, LF.
  EXPECT_EQ(after.substr(written.size(), 4), "-- \n") << after;
  EXPECT_EQ(after.find('\r'), std::string::npos) << after;
}

}  // namespace
}  // namespace pelko
