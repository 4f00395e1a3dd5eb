#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

TEST(ExpandPathTest, ResolvesDotsAndSlashes) {
  struct Case {
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"/a/b/c.txt", "/a/b/c.txt"},
      {"/a/./b/../c.txt", "/a/c.txt"},
      {"/a//b///c", "/a/b/c"},
      {"/a/b/", "/a/b/"},
      {"/../../x", "/x"},
      {"/", "/"},
      {"/a/..", "/"},
      {"/a/b/./", "/a/b/"},
      {"/A/Mixed/Case.PKO", "/A/Mixed/Case.PKO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandPath(c.name), c.expected) << "name: " << c.name;
  }
}

TEST(ExpandPathTest, PutsTheCurrentDirectoryInFrontOfARelativeName) {
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(ExpandPath("x/../y.txt"), cwd + "/y.txt");
  EXPECT_EQ(ExpandPath("./sub/"), cwd + "/sub/");
  EXPECT_EQ(ExpandPath(""), cwd == "/" ? "/" : cwd + "/");
}

TEST(SplitPathTest, GivesDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"/home/u/PELKO.PKO", "/home/u/", "PELKO", ".PKO"},
      {"/home/u/", "/home/u/", "", ""},
      {"/home/u/README", "/home/u/", "README", ""},
      {"/a/archive.tar.gz", "/a/", "archive.tar", ".gz"},
      {"/a/*.PKO", "/a/", "*", ".PKO"},
      {"/", "/", "", ""},
      {"plain.txt", "", "plain", ".txt"},
  };
  for (const Case& c : cases) {
    PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << "path: " << c.path;
    EXPECT_EQ(parts.name, c.name) << "path: " << c.path;
    EXPECT_EQ(parts.extension, c.extension) << "path: " << c.path;
  }
}

TEST(WildcardMatchTest, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.PKO", "pelko.pko", true},
      {"*.PKO", "PELKO.PKO", true},
      {"*.PKO", "pelko.pkox", false},
      {"*.PKO", "pelko", false},
      {"*", "anything", true},
      {"*", "", true},
      {"?", "a", true},
      {"?", "", false},
      {"?", "ab", false},
      {"P?LKO.*", "pElko.sig", true},
      {"*a*b*", "xxaxxbxx", true},
      {"*a*b*", "xxbxxaxx", false},
      {"**.p", "x.p", true},
      {"NEWS", "news", true},
      {"NEWS", "NEWS2", false},
      {"", "", true},
      {"", "a", false},
      {"a*", "A", true},
      {"\x82*", "\x82x", true},
      {"\x82", "\x90", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches)
        << "pattern: " << c.pattern << " name: " << c.name;
  }
}

TEST(FindFilesTest, ListsOnlyOrdinaryVisibleMatchingFiles) {
  TempDir dir;
  dir.Write("one.pko", "12345");
  dir.Write("TWO.PKO", "");
  dir.Write(".hidden.pko", "x");
  dir.Write("other.txt", "x");
  fs::create_directory(dir.Path("sub.pko"));
  fs::create_symlink(dir.Path("one.pko"), dir.Path("link.pko"));
  fs::create_symlink(dir.Path("nowhere"), dir.Path("dangling.pko"));

  std::vector<FoundFile> found = FindFiles(dir.path().string(), "*.PKO");
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TWO.PKO", "link.pko", "one.pko"}));

  for (const FoundFile& f : found) {
    if (f.name == "one.pko" || f.name == "link.pko") {
      EXPECT_EQ(f.size, 5u) << f.name;
    }
    EXPECT_GT(f.stamp, 0) << f.name;
  }
}

TEST(FindFilesTest, StopsAtTheLimitAndAcceptsATrailingSlash) {
  TempDir dir;
  for (int i = 0; i < 5; ++i) dir.Write("f" + std::to_string(i) + ".pko", "");
  EXPECT_EQ(FindFiles(dir.path().string() + "/", "*.pko", 3).size(), 3u);
  EXPECT_EQ(FindFiles(dir.path().string() + "/", "*.pko").size(), 5u);
}

TEST(FindFilesTest, AMissingDirectoryYieldsNothing) {
  TempDir dir;
  EXPECT_TRUE(FindFiles(dir.Path("missing"), "*").empty());
  dir.Write("plain", "x");
  EXPECT_TRUE(FindFiles(dir.Path("plain"), "*").empty());
}

TEST(FindFilesTest, FindsTheDirectoryInAnyCase) {
  TempDir dir;
  dir.Write("Mail/news.pko", "x");
  std::vector<FoundFile> found = FindFiles(dir.Path("MAIL/"), "*.PKO");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "news.pko");
}

TEST(ResolveNameTest, OpensAnUpperCaseStoredName) {
  TempDir dir;
  dir.Write("Sigs/home.sig", "sig\r\n");
  const std::string stored = dir.path().string() + "/SIGS/HOME.SIG";
  EXPECT_EQ(ResolveName(stored), dir.Path("Sigs/home.sig"));

  std::string contents;
  EXPECT_EQ(ReadFile(stored, contents).kind, Status::Kind::kOk);
  EXPECT_EQ(contents, "sig\r\n");
}

TEST(ResolveNameTest, KeepsAnExistingOrUnknownName) {
  TempDir dir;
  dir.Write("exact.txt", "");
  dir.Write("EXACT.TXT", "");
  EXPECT_EQ(ResolveName(dir.Path("EXACT.TXT")), dir.Path("EXACT.TXT"));
  EXPECT_EQ(ResolveName(dir.Path("exact.txt")), dir.Path("exact.txt"));
  EXPECT_EQ(ResolveName(dir.Path("NOPE/X.TXT")), dir.Path("NOPE/X.TXT"));
  EXPECT_EQ(ResolveName(""), "");
}

TEST(ResolveNameTest, WorksOnRelativeNamesAndDots) {
  TempDir dir;
  dir.Write("a/Deep/file.TXT", "");
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  EXPECT_EQ(ResolveName("A/DEEP/FILE.txt"), "a/Deep/file.TXT");
  EXPECT_EQ(ResolveName("./A/../A/deep/"), "./a/../a/Deep/");
  fs::current_path(old);
}

TEST(ReadFileTest, TellsMissingFromDamagedWithTheSystemError) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  dir.Write("file", "x");
  struct Case {
    const char* what;
    std::string name;
    Status::Kind kind;
    int error;
  };
  const Case cases[] = {
      {"missing", dir.Path("missing"), Status::Kind::kMissing, ENOENT},
      {"below a missing directory", dir.Path("missing/below"), Status::Kind::kMissing, ENOENT},
      {"below a file", dir.Path("file/below"), Status::Kind::kMissing, ENOTDIR},
      {"a directory", dir.path().string(), Status::Kind::kFailed, EISDIR},
      {"a fifo", dir.Path("fifo"), Status::Kind::kFailed, EINVAL},
  };
  for (const Case& c : cases) {
    std::string contents = "old";
    const Status status = ReadFile(c.name, contents);
    EXPECT_EQ(status.kind, c.kind) << c.what;
    EXPECT_EQ(status.error, c.error) << c.what;
    EXPECT_EQ(status.message, c.name + ": " + std::strerror(c.error)) << c.what;
    EXPECT_EQ(contents, "") << c.what;
  }
}

TEST(ReadFileTest, ReadsWholeFilesAndPrefixes) {
  TempDir dir;
  std::string big(10000, 'x');
  big[9999] = '\0';
  dir.Write("big", big);
  std::string contents;
  EXPECT_EQ(ReadFile(dir.Path("big"), contents).kind, Status::Kind::kOk);
  EXPECT_EQ(contents, big);
  EXPECT_EQ(ReadFile(dir.Path("big"), contents, 448).kind, Status::Kind::kOk);
  EXPECT_EQ(contents, big.substr(0, 448));
  dir.Write("empty", "");
  EXPECT_EQ(ReadFile(dir.Path("empty"), contents, 448).kind, Status::Kind::kOk);
  EXPECT_EQ(contents, "");
}

TEST(ExistsTest, SeesFilesAndDirectoriesInAnyCase) {
  TempDir dir;
  dir.Write("Reply.txt", "");
  EXPECT_TRUE(Exists(dir.Path("Reply.txt")));
  EXPECT_TRUE(Exists(dir.Path("REPLY.TXT")));
  EXPECT_TRUE(Exists(dir.path().string()));
  EXPECT_FALSE(Exists(dir.Path("other")));
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(WriteFileAtomicallyTest, ReplacesTheContentsAndKeepsThePermissions) {
  TempDir dir;
  const std::string path = dir.Write("PELKO.PKO", std::string(448, 'a'));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  Status status = WriteFileAtomically(path, "new");
  ASSERT_TRUE(status.ok()) << status.message;
  EXPECT_EQ(dir.Read("PELKO.PKO"), "new");
  EXPECT_EQ(ModeOf(path), 0640u);
  // No temporary is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomicallyTest, CreatesANewFileWithTheUsualMode) {
  TempDir dir;
  const mode_t mask = umask(022);
  Status status = WriteFileAtomically(dir.Path("fresh"), std::string("a\0b", 3));
  umask(mask);
  ASSERT_TRUE(status.ok()) << status.message;
  EXPECT_EQ(dir.Read("fresh"), std::string("a\0b", 3));
  EXPECT_EQ(ModeOf(dir.Path("fresh")), 0644u);
}

TEST(WriteFileAtomicallyTest, WritesAnUpperCaseNameIntoTheFileItNames) {
  TempDir dir;
  dir.Write("news.pko", "old");
  ASSERT_TRUE(WriteFileAtomically(dir.Path("NEWS.PKO"), "new").ok());
  EXPECT_EQ(dir.Read("news.pko"), "new");
  EXPECT_FALSE(fs::exists(dir.Path("NEWS.PKO")));
}

TEST(WriteFileAtomicallyTest, WritesThroughASymbolicLink) {
  TempDir dir;
  dir.Write("real/config.pko", "old");
  fs::create_symlink("real/config.pko", dir.Path("link.pko"));
  ASSERT_TRUE(WriteFileAtomically(dir.Path("link.pko"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir.Path("link.pko")));
  EXPECT_EQ(dir.Read("real/config.pko"), "new");
}

TEST(WriteFileAtomicallyTest, RefusesADirectoryAndAMissingDirectory) {
  TempDir dir;
  fs::create_directory(dir.Path("d"));
  Status status = WriteFileAtomically(dir.Path("d"), "x");
  EXPECT_EQ(status.error, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir.Path("d")));
  status = WriteFileAtomically(dir.Path("missing/x"), "x");
  EXPECT_EQ(status.error, ENOENT);
  EXPECT_EQ(status.message.rfind(dir.Path("missing/x") + ": ", 0), 0u) << status.message;
}

// Runs the write as an unprivileged user when the tests run as root, whom
// permissions would not stop. Returns the error number of the write.
int WriteWithoutPrivileges(const std::string& path, const std::string& bytes) {
  if (geteuid() != 0) return WriteFileAtomically(path, bytes).error;
  return pelko::test_support::RunInChild(true,
                                         [&] { return WriteFileAtomically(path, bytes).error; });
}

TEST(WriteFileAtomicallyTest, AFailedWriteInAReadOnlyDirectoryLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.Write("ro/PELKO.PKO", std::string(448, 'k'));
  // The file itself may be written, its directory may not: no temporary can be made.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.Path("ro").c_str(), 0555), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(WriteWithoutPrivileges(path, "short"), EACCES);
  EXPECT_EQ(dir.Read("ro/PELKO.PKO"), std::string(448, 'k'));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("ro")), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomicallyTest, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.Write("PELKO.PKO", "old");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  EXPECT_EQ(WriteWithoutPrivileges(path, "new"), EACCES);
  EXPECT_EQ(dir.Read("PELKO.PKO"), "old");
}

}  // namespace
}  // namespace pelko::platform
