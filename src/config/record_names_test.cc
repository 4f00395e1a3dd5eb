/*
 * Runs the lookup and the message against real temporary directories, one for the record and one
 * to be the current directory. What depends on the current directory runs in a child through
 * InDirectory, which brings back a single bool for the test to judge.
 */
#include "config/record_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::config {
namespace {

using test_support::TempDir;

// A record's directory and a current directory, each with some files.
struct TwoDirectories {
  TempDir record;
  TempDir current;
  std::string RecordDir() const { return record.path().string() + "/"; }
};

// Runs fn with the current directory changed, in a child so that the test
// process keeps its own; true when fn held.
bool InDirectory(const TempDir& dir, const std::function<bool()>& fn) {
  return test_support::RunInChild(false, [&] {
           // A failed chdir gives 2 and a false fn gives 1; neither equals 0, so both make
           // InDirectory false.
           if (chdir(dir.path().c_str()) != 0) return 2;
           return fn() ? 0 : 1;
         }) == 0;
}

TEST(RecordNamesTest, ARelativeNameIsFoundBesideTheRecordThenInTheCurrentDirectory) {
  TwoDirectories dirs;
  dirs.record.Write("BOTH.SIG", "record's");
  dirs.current.Write("BOTH.SIG", "current's");
  dirs.current.Write("HERE.TAG", "current's");
  // Written in mixed case and asked for as SUB/LOWER.SIG. The expected path keeps the spelling
  // asked for, because FindBesideRecord returns the name it built and not the one on the disk.
  dirs.record.Write("sub/LOWER.sig", "record's");
  const std::string record_dir = dirs.RecordDir();
  const struct {
    const char* name;
    std::string path;
    bool found;
  } cases[] = {
      {"BOTH.SIG", record_dir + "BOTH.SIG", true},
      {"HERE.TAG", "HERE.TAG", true},
      // PC mode's upper-case names find their files in any case.
      {"SUB/LOWER.SIG", record_dir + "SUB/LOWER.SIG", true},
      // Found nowhere: made beside the record.
      {"NEW.TAG", record_dir + "NEW.TAG", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An expectation that failed inside the child would not count in this process, so the lambda
    // returns the comparison instead.
    EXPECT_TRUE(InDirectory(dirs.current, [&] {
      NamedFile file = FindBesideRecord(c.name, record_dir);
      return file.path == c.path && file.found == c.found;
    }));
  }
}

TEST(RecordNamesTest, AnAbsoluteNameOrNoRecordDirectoryTakesTheNameAsItStands) {
  TwoDirectories dirs;
  const std::string sig = dirs.current.Write("A.SIG", "x");
  NamedFile absolute = FindBesideRecord(sig, dirs.RecordDir());
  EXPECT_EQ(absolute.path, sig);
  EXPECT_TRUE(absolute.found);
  EXPECT_TRUE(InDirectory(dirs.current, [] {
    NamedFile file = FindBesideRecord("A.SIG", "");
    return file.path == "A.SIG" && file.found;
  }));
}

TEST(RecordNamesTest, TheRecordDirectoryIsAbsolute) {
  TwoDirectories dirs;
  EXPECT_EQ(RecordDirectoryOf(dirs.record.Path("PELKO.PKO")), dirs.RecordDir());
  // No directory x is made, so "x/.." has to cancel out in the text of the path.
  EXPECT_TRUE(InDirectory(dirs.record, [&] {
    return RecordDirectoryOf("PELKO.PKO") == dirs.RecordDir() &&
           RecordDirectoryOf("./x/../PELKO.PKO") == dirs.RecordDir();
  }));
}

TEST(RecordNamesTest, TheNotFoundLineNamesWhereItLooked) {
  TwoDirectories dirs;
  const std::string record_dir = dirs.RecordDir();
  const std::string current = dirs.current.path().string() + "/";
  EXPECT_EQ(NotFoundLine("sig", "/abs/X.SIG", record_dir), "sig file not found: /abs/X.SIG");
  // Escape, carriage return and 0x7F each become '?', while 0xFF stays, as Printable replaces only
  // bytes below 0x20 and 0x7F.
  EXPECT_EQ(NotFoundLine("sig", "/\x1b[2J\r\x7f\xff", record_dir),
            "sig file not found: /?[2J??\xff");
  // The second call gives the current directory as the record's, and the line names it once.
  EXPECT_TRUE(InDirectory(dirs.current, [&] {
    return NotFoundLine("tag-phrase", "P.TAG", record_dir) ==
               "tag-phrase file not found: P.TAG (looked in " + record_dir + " and in " + current +
                   ")" &&
           NotFoundLine("sig", "P.SIG", current) ==
               "sig file not found: P.SIG (looked in " + current + ")";
  }));
}

}  // namespace
}  // namespace pelko::config
