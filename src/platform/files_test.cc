/*
 * Checks the path, lookup, read and write functions of platform/files.h, the string-only ones
 * through tables and the others on real files in a fresh temporary directory. Lookup, reading and
 * writing share one idea: by default a name is matched to what is on disk without regard to case,
 * and NameCase::kExact turns that off. The write tests then look at the directory afterwards,
 * because contents, mode, owner, links and leftover temporaries matter as much as the returned
 * Status. Permission cases run the write in a child process when the tests run as root. Some tests
 * change the working directory or the umask, which belong to the whole process, and put them back
 * before they end.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::platform {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

// Expansion works on the text alone, so none of these paths needs to exist. A slash at the end
// survives ("/a/b/./" gives "/a/b/"), ".." at the root stays at the root, and letter case is left
// as given.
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
  // An empty name means the current directory with a slash at its end. At the root that slash is
  // already there, and adding one would expect "//".
  EXPECT_EQ(ExpandPath(""), cwd == "/" ? "/" : cwd + "/");
}

// The directory keeps its last slash and the extension its dot, so the three parts joined give the
// path back: "/a/" + "archive.tar" + ".gz". Only the last dot splits, and a missing part is an
// empty string.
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

// Without a NameCase argument letters match in either case, and the pattern must cover the whole
// name. "*a*b*" accepts "xxaxxbxx", where a "b" follows the "a", but not "xxbxxaxx", where none
// does. The last two rows use bytes that are not valid UTF-8 by themselves: 0x82 still matches
// itself and not 0x90.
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
  // A directory is left out even though its name fits the pattern. Links are judged by what they
  // lead to, so the one to a file is listed and the dangling one is not.
  fs::create_directory(dir.Path("sub.pko"));
  fs::create_symlink(dir.Path("one.pko"), dir.Path("link.pko"));
  fs::create_symlink(dir.Path("nowhere"), dir.Path("dangling.pko"));

  std::vector<FoundFile> found = FindFiles(dir.path().string(), "*.PKO");
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name);
  // Sorting keeps the test independent of the order in which the directory is read. Capitals come
  // first in byte order, hence "TWO.PKO" at the front.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TWO.PKO", "link.pko", "one.pko"}));

  for (const FoundFile& f : found) {
    // The link must report the 5 bytes of its target, not the size of the link itself.
    if (f.name == "one.pko" || f.name == "link.pko") {
      EXPECT_EQ(f.size, 5u) << f.name;
    }
    EXPECT_GT(f.stamp, 0) << f.name;
  }
}

TEST(FindFilesTest, StopsAtTheLimitAndAcceptsATrailingSlash) {
  TempDir dir;
  for (int i = 0; i < 5; ++i) dir.Write("f" + std::to_string(i) + ".pko", "");
  // The limit cuts the list at 3 of the 5 matches. Which three come back is not fixed, so only the
  // number is checked.
  EXPECT_EQ(FindFiles(dir.path().string() + "/", "*.pko", 3).size(), 3u);
  EXPECT_EQ(FindFiles(dir.path().string() + "/", "*.pko").size(), 5u);
}

// A directory that is missing and a plain file given in place of one both yield an empty list,
// with no error to handle.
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
  // ASSERT leaves the test on a wrong count, since found[0] must not be read from an empty vector.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "news.pko");
}

TEST(ResolveNameTest, OpensAnUpperCaseStoredName) {
  TempDir dir;
  dir.Write("Sigs/home.sig", "sig\r\n");
  const std::string stored = dir.path().string() + "/SIGS/HOME.SIG";
  EXPECT_EQ(ResolveName(stored), dir.Path("Sigs/home.sig"));

  std::string contents;
  // ReadFile is given the stored spelling, not the resolved one: it does the lookup itself, so
  // callers need not call ResolveName first. The line ending comes back unconverted.
  EXPECT_EQ(ReadFile(stored, contents).kind(), Status::Kind::kOk);
  EXPECT_EQ(contents, "sig\r\n");
}

// A "?" stands for one whole character, not one byte: "🙂" takes four bytes in UTF-8 and still
// matches a single "?". With kExact, case counts for ASCII and other letters alike, so "łódź" does
// not match "Łódź".
TEST(WildcardMatchTest, ExactNamesTellCaseApartAndStepOverWholeCharacters) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.sig", "Mój.sig", true},     {"*.SIG", "Mój.sig", false}, {"M?j.sig", "Mój.sig", true},
      {"M??j.sig", "Mój.sig", false}, {"?", "🙂", true},         {"*語", "日本語", true},
      {"łódź", "Łódź", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name, NameCase::kExact), c.matches)
        << "pattern: " << c.pattern << " name: " << c.name;
  }
}

// With kExact no directory is searched for another spelling. The resolvers return their argument
// unchanged, and reading, listing and writing through the wrong case fail or find nothing although
// "Sigs/home.sig" is there.
TEST(ResolveNameTest, AnExactNameIsUsedAsItStands) {
  TempDir dir;
  dir.Write("Sigs/home.sig", "sig\n");
  const std::string other_case = dir.path().string() + "/SIGS/HOME.SIG";
  EXPECT_EQ(ResolveName(other_case, NameCase::kExact), other_case);
  EXPECT_EQ(ResolveNameForWriting(other_case, NameCase::kExact), other_case);
  std::string contents;
  EXPECT_EQ(ReadFile(other_case, contents, SIZE_MAX, NameCase::kExact).kind(),
            Status::Kind::kMissing);
  EXPECT_FALSE(Exists(other_case, NameCase::kExact));
  EXPECT_TRUE(FindFiles(dir.path().string() + "/SIGS", "*", SIZE_MAX, NameCase::kExact).empty());
  // The directory is spelled correctly here, so the empty result comes from the pattern alone; the
  // next line shows that the right case does match.
  EXPECT_EQ(FindFiles(dir.Path("Sigs"), "HOME.SIG", SIZE_MAX, NameCase::kExact).size(), 0u);
  EXPECT_EQ(FindFiles(dir.Path("Sigs"), "home.sig", SIZE_MAX, NameCase::kExact).size(), 1u);
  // Written as it stands: a new directory of that case is not made, so it fails.
  EXPECT_FALSE(WriteFileAtomically(other_case, "x", NameCase::kExact).ok());
  // The failed write must not have reached the file whose name differs only in case.
  EXPECT_EQ(dir.Read("Sigs/home.sig"), "sig\n");
}

// When two names differ only in case, the one spelled exactly as asked wins over a match in
// another case. A name with no match comes back whole and unchanged, so a later open reports the
// name the caller gave.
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
  // The working directory belongs to the whole process, so it is saved here and restored below.
  // The checks in between use EXPECT, which carries on after a failure and so still reaches the
  // restoring line.
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  EXPECT_EQ(ResolveName("A/DEEP/FILE.txt"), "a/Deep/file.TXT");
  // Dots are kept as written, not collapsed as ExpandPath does; only the named components are
  // corrected, "A" to "a" and "deep" to "Deep".
  EXPECT_EQ(ResolveName("./A/../A/deep/"), "./a/../a/Deep/");
  fs::current_path(old);
}

// A listening socket at path, for as long as the object lives.
class Socket {
 public:
  explicit Socket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // bind() is what creates the socket node at path. A constructor cannot return failure, so the
    // result is kept for the tests to assert through bound().
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Socket() {
    // Closing releases the descriptor only; the node stays in the directory.
    if (fd_ >= 0) close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

// A device node like /dev/null in the test's own directory, so that a
// replacement would harm nothing else. False when the host allows none.
bool MakeNullDevice(const std::string& path) {
  // Creating a character device needs privileges, so an ordinary user gets false here and the
  // caller leaves that case out.
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// kMissing covers both ENOENT and ENOTDIR, since in either case nothing exists under the name.
// Something that exists but cannot be read as a file is kFailed. Objects that are neither files
// nor directories give EINVAL with a text of their own instead of the system's.
TEST(ReadFileTest, TellsMissingFromDamagedWithTheSystemError) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  Socket socket(dir.Path("socket"));
  ASSERT_TRUE(socket.bound());
  dir.Write("file", "x");
  const std::string not_regular = ": not a regular file";
  struct Case {
    const char* what;
    std::string name;
    Status::Kind kind;
    int error;
    std::string text;
  };
  const Case cases[] = {
      {"missing", dir.Path("missing"), Status::Kind::kMissing, ENOENT, std::strerror(ENOENT)},
      {"below a missing directory", dir.Path("missing/below"), Status::Kind::kMissing, ENOENT,
       std::strerror(ENOENT)},
      {"below a file", dir.Path("file/below"), Status::Kind::kMissing, ENOTDIR,
       std::strerror(ENOTDIR)},
      {"a directory", dir.path().string(), Status::Kind::kFailed, EISDIR, std::strerror(EISDIR)},
      // Neither waits for a writer or a device.
      {"a fifo", dir.Path("fifo"), Status::Kind::kFailed, EINVAL, "not a regular file"},
      {"a device", "/dev/null", Status::Kind::kFailed, EINVAL, "not a regular file"},
      {"a socket", dir.Path("socket"), Status::Kind::kFailed, EINVAL, "not a regular file"},
  };
  for (const Case& c : cases) {
    // Starting with old text shows that a failed read empties the string, so a caller cannot
    // mistake earlier contents for the file's.
    std::string contents = "old";
    const Status status = ReadFile(c.name, contents);
    EXPECT_EQ(status.kind(), c.kind) << c.what;
    EXPECT_EQ(status.error(), c.error) << c.what;
    EXPECT_EQ(status.message(), c.name + ": " + c.text) << c.what;
    EXPECT_EQ(contents, "") << c.what;
  }
}

TEST(ReadFileTest, ReadsWholeFilesAndPrefixes) {
  TempDir dir;
  std::string big(10000, 'x');
  // The zero byte at the end would be lost if the length were ever taken from a C string.
  big[9999] = '\0';
  dir.Write("big", big);
  std::string contents;
  EXPECT_EQ(ReadFile(dir.Path("big"), contents).kind(), Status::Kind::kOk);
  EXPECT_EQ(contents, big);
  // The limit makes this a successful read of the first 448 of 10000 bytes, not an error. The same
  // string is reused throughout, so each read must replace its contents and not append.
  EXPECT_EQ(ReadFile(dir.Path("big"), contents, 448).kind(), Status::Kind::kOk);
  EXPECT_EQ(contents, big.substr(0, 448));
  dir.Write("empty", "");
  EXPECT_EQ(ReadFile(dir.Path("empty"), contents, 448).kind(), Status::Kind::kOk);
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

// Dot-files left beside the targets (temporaries of a failed write).
std::vector<std::string> LeftOvers(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // directory_iterator leaves out "." and "..", so a name starting with a dot is a real entry.
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  // The mask drops the file type and keeps the permission bits together with set-user-ID,
  // set-group-ID and sticky.
  return st.st_mode & 07777;
}

TEST(WriteFileAtomicallyTest, ReplacesTheContentsAndKeepsThePermissions) {
  for (const Flush flush : {Flush::kToDisk, Flush::kSkipped}) {
    TempDir dir;
    const std::string path = dir.Write("PELKO.PKO", std::string(448, 'a'));
    // 0640 differs from the 0644 that a new file gets under the usual umask, so a replacement that
    // took default permissions would show.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    Status status = WriteFileAtomically(path, "new", NameCase::kBlind, flush);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(dir.Read("PELKO.PKO"), "new");
    EXPECT_EQ(ModeOf(path), 0640u);
    // No temporary is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

TEST(WriteFileAtomicallyTest, CreatesANewFileWithTheUsualMode) {
  TempDir dir;
  // The umask is fixed so that the expected mode does not depend on who runs the tests: 0666
  // without 022 is 0644. It is restored before the first ASSERT, which could leave the test early.
  const mode_t mask = umask(022);
  // The explicit length keeps the zero byte; built from the literal alone, the string would end
  // after "a".
  Status status = WriteFileAtomically(dir.Path("fresh"), std::string("a\0b", 3));
  umask(mask);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(dir.Read("fresh"), std::string("a\0b", 3));
  EXPECT_EQ(ModeOf(dir.Path("fresh")), 0644u);
}

TEST(WriteFileAtomicallyTest, WritesAnUpperCaseNameIntoTheFileItNames) {
  TempDir dir;
  dir.Write("news.pko", "old");
  ASSERT_TRUE(WriteFileAtomically(dir.Path("NEWS.PKO"), "new").ok());
  EXPECT_EQ(dir.Read("news.pko"), "new");
  // fs::exists does no lookup in other cases, so this shows that no second file was made under the
  // capital spelling.
  EXPECT_FALSE(fs::exists(dir.Path("NEWS.PKO")));
}

TEST(WriteFileAtomicallyTest, WritesThroughASymbolicLink) {
  TempDir dir;
  dir.Write("real/config.pko", "old");
  // The link's target is relative to the directory holding the link, not to the working directory.
  // Renaming a temporary onto the link's own name would replace the link and leave the real file
  // old.
  fs::create_symlink("real/config.pko", dir.Path("link.pko"));
  ASSERT_TRUE(WriteFileAtomically(dir.Path("link.pko"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir.Path("link.pko")));
  EXPECT_EQ(dir.Read("real/config.pko"), "new");
}

TEST(WriteFileAtomicallyTest, RefusesADirectoryAndAMissingDirectory) {
  TempDir dir;
  fs::create_directory(dir.Path("d"));
  Status status = WriteFileAtomically(dir.Path("d"), "x");
  EXPECT_EQ(status.error(), EISDIR);
  EXPECT_TRUE(fs::is_directory(dir.Path("d")));
  status = WriteFileAtomically(dir.Path("missing/x"), "x");
  EXPECT_EQ(status.error(), ENOENT);
  // rfind with position 0 can match only at the start, so this checks that the message begins with
  // the name as given.
  EXPECT_EQ(status.message().rfind(dir.Path("missing/x") + ": ", 0), 0u) << status.message();
}

// Runs the write as an unprivileged user when the tests run as root, whom
// permissions would not stop. Returns the error number of the write.
int WriteWithoutPrivileges(const std::string& path, const std::string& bytes) {
  // An ordinary user is already bound by permissions and can write in this process. For root the
  // child gives up the rights, and the parent keeps them for the checks that follow.
  if (geteuid() != 0) return WriteFileAtomically(path, bytes).error();
  return pelko::test_support::RunInChild(true,
                                         [&] { return WriteFileAtomically(path, bytes).error(); });
}

TEST(WriteFileAtomicallyTest, AFailedWriteInAReadOnlyDirectoryLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir.Write("ro/PELKO.PKO", std::string(448, 'k'));
  // The file itself may be written, its directory may not: no temporary can be made.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.Path("ro").c_str(), 0555), 0);
  // The other user must be able to pass through the temporary directory. Otherwise EACCES would
  // come from walking the path, and the test would pass without trying the read-only directory.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(WriteWithoutPrivileges(path, "short"), EACCES);
  EXPECT_EQ(dir.Read("ro/PELKO.PKO"), std::string(448, 'k'));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("ro")), fs::directory_iterator()), 1);
}

// Renaming over a file needs rights on the directory only, so a read-only file would be replaced
// unless its own mode is respected. The directory is opened to everyone here, which leaves the
// file's 0444 as the sole reason for EACCES.
TEST(WriteFileAtomicallyTest, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.Write("PELKO.PKO", "old");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  EXPECT_EQ(WriteWithoutPrivileges(path, "new"), EACCES);
  EXPECT_EQ(dir.Read("PELKO.PKO"), "old");
}

TEST(WriteFileAtomicallyTest, ReplacesNothingButARegularFile) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0666), 0);
  Socket socket(dir.Path("socket"));
  ASSERT_TRUE(socket.bound());
  const bool device = MakeNullDevice(dir.Path("null"));
  // A name may reach it through a link, as a record naming a device would.
  fs::create_symlink(dir.Path("fifo"), dir.Path("to-fifo"));
  struct Case {
    const char* name;
    // Checks the type after the write. These std::filesystem tests follow links, so for "to-fifo"
    // they look at the fifo behind it, and would fail if the link had become a plain file.
    bool (*kind)(const fs::path&);
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { return fs::is_fifo(p); }},
      {"socket", [](const fs::path& p) { return fs::is_socket(p); }},
      {"null", [](const fs::path& p) { return fs::is_character_file(p); }},
      {"to-fifo", [](const fs::path& p) { return fs::is_fifo(p); }},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "null" && !device) continue;
    const Status status = WriteFileAtomically(dir.Path(c.name), "new");
    EXPECT_EQ(status.error(), EINVAL) << c.name;
    EXPECT_EQ(status.message(), dir.Path(c.name) + ": not a regular file") << c.name;
    EXPECT_TRUE(c.kind(dir.Path(c.name))) << c.name << " was replaced";
  }
  // None of the names made above starts with a dot, so anything listed here was left by a refused
  // write.
  EXPECT_EQ(LeftOvers(dir.path()), std::vector<std::string>{});
}

TEST(WriteFileAtomicallyTest, MakesAFileOnlyWhereNothingIs) {
  TempDir dir;
  dir.Write("plain", "old");
  // ENOTDIR is not taken as a free name where a new file may go, although ReadFile counts the same
  // error as missing.
  const Status status = WriteFileAtomically(dir.Path("plain/below"), "new");
  EXPECT_EQ(status.error(), ENOTDIR);
  EXPECT_EQ(dir.Read("plain"), "old");
}

TEST(WriteFileAtomicallyTest, CreatesAStoredNameInTheDirectoryThatExistsInAnotherCase) {
  TempDir dir;
  fs::create_directories(dir.Path("Mira/News"));
  const std::string stored = dir.path().string() + "/MIRA/NEWS/NEW.TAG";
  // The directories take the spelling found on disk, while the new file keeps the name it was
  // given: "/MIRA/NEWS/NEW.TAG" becomes "Mira/News/NEW.TAG".
  EXPECT_EQ(ResolveNameForWriting(stored), dir.Path("Mira/News/NEW.TAG"));
  const Status status = WriteFileAtomically(stored, "phrase\r\n");
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(dir.Read("Mira/News/NEW.TAG"), "phrase\r\n");
  // Written again through the same name, the file it made is found.
  ASSERT_TRUE(WriteFileAtomically(stored, "second\r\n").ok());
  EXPECT_EQ(dir.Read("Mira/News/NEW.TAG"), "second\r\n");
  // A count of one shows that the second write replaced the first file and left no temporary
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("Mira/News")), fs::directory_iterator()),
            1);
}

// An existing file is found whole, a new one has only its directory corrected, and a name whose
// directory is unknown stays unchanged. A name without a directory part that matches nothing also
// stays as given.
TEST(ResolveNameForWritingTest, KeepsAnExistingFileAndTheLastComponentOfANewOne) {
  TempDir dir;
  dir.Write("Mail/old.tag", "");
  const std::string base = dir.path().string();
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {base + "/MAIL/OLD.TAG", dir.Path("Mail/old.tag")},
      {base + "/MAIL/New.Tag", dir.Path("Mail/New.Tag")},
      {base + "/NOWHERE/NEW.TAG", base + "/NOWHERE/NEW.TAG"},
      {"RELATIVE.TAG", "RELATIVE.TAG"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveNameForWriting(c.name), c.expected) << c.name;
}

// A file put in place by renaming belongs to whoever created it, here root, so owner and group
// have to be carried over from the old file.
TEST(WriteFileAtomicallyTest, KeepsTheOwnerWhenRootRewritesAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  TempDir dir;
  const std::string path = dir.Write("theirs.pko", "old");
  const uid_t user = pelko::test_support::kUnprivilegedId;
  ASSERT_EQ(chown(path.c_str(), user, user), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user);
  EXPECT_EQ(st.st_gid, user);
  EXPECT_EQ(dir.Read("theirs.pko"), "new");
}

TEST(WriteFileAtomicallyTest, AnOwnerThatCannotBeKeptStillLetsTheRewriteThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to set the scene";
  TempDir dir;
  // The user needs write access to the directory for the temporary; without it the write would
  // fail before ownership came into play.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  // The user's own file, in a group that is not the user's: the group
  // cannot be kept, the rewrite goes on.
  const std::string path = dir.Write("mine.pko", "old");
  const uid_t user = pelko::test_support::kUnprivilegedId;
  ASSERT_EQ(chown(path.c_str(), user, 0), 0);
  EXPECT_EQ(pelko::test_support::RunInChild(
                true, [&] { return WriteFileAtomically(path, "new").error(); }),
            0);
  EXPECT_EQ(dir.Read("mine.pko"), "new");
}

// In a sticky, world-writable directory a link is followed only if it belongs to the writer or to
// the directory's owner. So in "tmp" the stranger's link is refused while the victim's and root's
// are followed, and in "open", which lacks the sticky bit, even the stranger's is followed.
TEST(WriteFileAtomicallyTest, ALinkPlantedInASharedDirectoryIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant links of other users";
  TempDir dir;
  const uid_t victim = pelko::test_support::kUnprivilegedId;
  const uid_t stranger = victim - 1;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  // The victim's own file, which a planted link points at.
  fs::create_directory(dir.Path("home"));
  // The victim must own the directory too, because a write that follows the link needs to create
  // its temporary there.
  ASSERT_EQ(chown(dir.Path("home").c_str(), victim, victim), 0);
  const std::string target = dir.Write("home/PELKO.PKO", "victim's");
  ASSERT_EQ(chown(target.c_str(), victim, victim), 0);
  // A directory like the system's temporary one (owned by root, world
  // writable, sticky) and one that is only world-writable.
  for (const char* shared : {"tmp", "open"}) {
    fs::create_directory(dir.Path(shared));
    // The mode is set separately because the umask would cut down the one given at creation. The
    // leading 1 in 01777 is the sticky bit.
    ASSERT_EQ(chmod(dir.Path(shared).c_str(), std::string(shared) == "tmp" ? 01777 : 0777), 0);
  }
  struct Case {
    const char* link;
    uid_t owner;
    bool followed;
  };
  const Case cases[] = {
      {"tmp/stranger's", stranger, false},
      {"tmp/victim's", victim, true},
      {"tmp/root's", 0, true},  // the directory's owner
      {"open/stranger's", stranger, true},
  };
  for (const Case& c : cases) {
    // Each case starts from the same contents and owner, so a write that went through earlier
    // cannot make a later case look followed.
    dir.Write("home/PELKO.PKO", "victim's");
    ASSERT_EQ(chown(target.c_str(), victim, victim), 0);
    fs::create_symlink(target, dir.Path(c.link));
    // lchown changes the link itself; chown would follow it and give away the victim's file
    // instead.
    ASSERT_EQ(lchown(dir.Path(c.link).c_str(), c.owner, c.owner), 0);
    // The child has its own memory, so the message comes back through the report and the error
    // number as the run's code.
    const test_support::ChildRun run =
        test_support::RunInChildWithReport(true, [&](std::string& report) {
          const Status status = WriteFileAtomically(dir.Path(c.link), "rewritten");
          report = status.message();
          return status.error();
        });
    if (c.followed) {
      EXPECT_EQ(run.code, 0) << c.link << ": " << run.report;
      EXPECT_EQ(dir.Read("home/PELKO.PKO"), "rewritten") << c.link;
    } else {
      EXPECT_EQ(run.code, EACCES) << c.link;
      EXPECT_EQ(run.report, dir.Path(c.link) +
                                ": a link in a shared directory that belongs to another user is "
                                "not followed");
      EXPECT_EQ(dir.Read("home/PELKO.PKO"), "victim's") << c.link;
    }
    // Followed or refused, the link itself must remain; a write changes at most the file behind
    // it.
    EXPECT_TRUE(fs::is_symlink(dir.Path(c.link))) << c.link;
  }
}

}  // namespace
}  // namespace pelko::platform
