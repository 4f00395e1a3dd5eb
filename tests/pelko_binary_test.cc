// The built pelko run as a user would run it, on files in a temporary
// directory: standard input from /dev/null, output and exit status checked.
// Every run that reaches the editor passes the option A, so that no key is
// awaited and no terminal is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using pelko::test_support::Outcome;
using pelko::test_support::RunPelko;
using pelko::test_support::TempDir;
namespace fs = std::filesystem;

constexpr std::size_t kStatusColor = 441;
constexpr std::size_t kBorderHeight = 427;

std::string PcRecord() {
  return TempDir::ReadFileBytes(std::string(PELKO_SOURCE_DIR) + "/examples/pc/PELKO.PKO");
}

// The shipped PC-mode sig and tag-phrases beside a record in dir.
void WritePcFiles(const TempDir& dir) {
  for (const char* name : {"PELKO.SIG", "PELKO.TAG"}) {
    dir.Write(name, TempDir::ReadFileBytes(std::string(PELKO_SOURCE_DIR) + "/examples/pc/" + name));
  }
}

TEST(PelkoBinaryTest, NoArgumentsPrintsTheUsageLine) {
  TempDir dir;
  Outcome run = RunPelko(dir, {});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Usage: Pelko replyfile configfile [-options]\n");
  EXPECT_EQ(run.err, "");
}

// A lone argument beginning with '-' asks; it names no reply to create.
TEST(PelkoBinaryTest, ALoneDashArgumentPrintsTheUsageOrVersionAndMakesNoFile) {
  const struct {
    const char* argument;
    const char* out;
  } cases[] = {
      {"--help", "Usage: Pelko replyfile configfile [-options]\n"},
      {"-h", "Usage: Pelko replyfile configfile [-options]\n"},
      {"-", "Usage: Pelko replyfile configfile [-options]\n"},
      {"--version", "pelko 3.30\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    TempDir dir;
    Outcome run = RunPelko(dir, {c.argument});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(PelkoBinaryTest, ALoneMissingReplyIsCreatedEmpty) {
  TempDir dir;
  Outcome run = RunPelko(dir, {"reply.txt"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "Usage: Pelko replyfile configfile [-options]\n");
  ASSERT_TRUE(fs::exists(dir.Path("reply.txt")));
  EXPECT_EQ(fs::file_size(dir.Path("reply.txt")), 0u);
}

TEST(PelkoBinaryTest, SignsWithTheShippedPcRecordAndStoresItBack) {
  TempDir dir;
  std::string record = PcRecord();
  ASSERT_EQ(record.size(), 448u);
  record[kStatusColor] = 0;
  dir.Write("PELKO.PKO", record);
  WritePcFiles(dir);
  dir.Write("reply.txt", "> question\r\nanswer\r\n");
  Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "-A"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string reply = dir.Read("reply.txt");
  ASSERT_EQ(reply.rfind("> question\r\nanswer\r\n--\r\n", 0), 0u) << reply;
  // Every appended line ends with CR LF.
  for (std::size_t at = reply.find('\n'); at != std::string::npos; at = reply.find('\n', at + 1)) {
    EXPECT_EQ(reply[at - 1], '\r') << "line end at " << at;
  }
  EXPECT_EQ(reply.substr(reply.size() - 2), "\r\n");

  const std::string stored = dir.Read("PELKO.PKO");
  ASSERT_EQ(stored.size(), 448u);
  EXPECT_EQ(static_cast<uint8_t>(stored[kStatusColor]), 0x70);
  EXPECT_LE(static_cast<uint8_t>(stored[kBorderHeight]), 9);
}

// slrn refuses a follow-up whose signature is longer than four lines and tin
// warns: the news set signs every one of its phrases within four.
TEST(PelkoBinaryTest, TheNewsSetSignsAtMostFourLinesBelowItsSeparator) {
  TempDir dir;
  const std::string news = std::string(PELKO_SOURCE_DIR) + "/examples/news/";
  for (const char* name : {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG"}) {
    dir.Write(name, TempDir::ReadFileBytes(news + name));
  }
  int phrases = 0;
  for (const std::string& line : {dir.Read("PELKO.TAG")}) {
    std::size_t from = 0;
    while (from < line.size()) {
      std::size_t end = line.find('\n', from);
      const std::string one = line.substr(from, end - from);
      if (!one.empty() && one[0] != ';') ++phrases;
      from = end == std::string::npos ? line.size() : end + 1;
    }
  }
  ASSERT_GE(phrases, 40);
  std::string record = dir.Read("PELKO.PKO");
  for (int n = 1; n <= phrases; ++n) {
    SCOPED_TRACE("phrase " + std::to_string(n));
    record[428] = static_cast<char>(n & 0xFF);
    record[429] = static_cast<char>(n >> 8);
    dir.Write("PELKO.PKO", record);
    dir.Write("reply.txt", "Answer.\n");
    Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "-a"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string reply = dir.Read("reply.txt");
    const std::size_t cut = reply.find("\n-- \n");
    ASSERT_NE(cut, std::string::npos) << reply;
    const std::string block = reply.substr(cut + 5);
    EXPECT_LE(std::count(block.begin(), block.end(), '\n'), 4) << reply;
    EXPECT_GE(std::count(block.begin(), block.end(), '\n'), 1) << reply;
  }
}

TEST(PelkoBinaryTest, EndOfFileMarkRule) {
  struct Case {
    const char* what;
    std::string reply;
    std::string kept;  // with the line end a reply without one gets
  };
  const Case cases[] = {
      {"mark at the end", "answer\r\n\x1A", "answer\r\n"},
      {"mark further back than 128 bytes", "a\x1A" + std::string(200, 'b'),
       "a\x1A" + std::string(200, 'b') + "\r\n"},
      {"no line end before the mark", "answer\x1A", "answer\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("PELKO.PKO", PcRecord());
    dir.Write("reply.txt", c.reply);
    Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "a"});
    ASSERT_TRUE(run.exited) << c.what;
    EXPECT_EQ(run.status, 0) << c.what;
    const std::string reply = dir.Read("reply.txt");
    EXPECT_EQ(reply.substr(0, c.kept.size() + 4), c.kept + "--\r\n") << c.what;
  }
}

TEST(PelkoBinaryTest, DamagedConfigurationFilesNeverCrash) {
  std::string random_bytes(448, '\0');
  uint32_t x = 12345;
  for (char& b : random_bytes) {
    x = x * 1103515245 + 12345;
    b = static_cast<char>(x >> 24);
  }
  struct Case {
    const char* what;
    std::string bytes;
    bool directory;
    bool stored = true;  // else kept as it was: a short or long file is no record to replace
    int status = 0;
  };
  const Case cases[] = {
      {"empty", "", false, false, 1},
      {"short", std::string(100, '\x7F'), false, false, 1},
      {"long", PcRecord() + std::string(500, '\xFF'), false, false},
      {"random bytes", random_bytes, false},
      {"a directory", "", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.directory) {
      fs::create_directory(dir.Path("PELKO.PKO"));
    } else {
      dir.Write("PELKO.PKO", c.bytes);
    }
    Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "A"});
    ASSERT_TRUE(run.exited) << c.what << " (killed by a signal)";
    if (c.directory) {
      // A directory is no configuration file: the search finds nothing.
      EXPECT_EQ(run.status, 2) << c.what << ": " << run.err;
      EXPECT_TRUE(fs::is_directory(dir.Path("PELKO.PKO"))) << c.what;
    } else {
      EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
      const std::string stored = dir.Read("PELKO.PKO");
      if (!c.stored) {
        EXPECT_EQ(stored, c.bytes) << c.what;
        continue;
      }
      EXPECT_EQ(stored.size(), 448u) << c.what;
      EXPECT_LE(static_cast<uint8_t>(stored[kBorderHeight]), 9) << c.what;
      EXPECT_NE(stored[kStatusColor], 0) << c.what;
    }
  }
}

TEST(PelkoBinaryTest, AMissingConfigurationEndsWithStatus2) {
  TempDir dir;
  Outcome run = RunPelko(dir, {"reply.txt", "NONE.PKO", "a"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "File(s) not found!\n");
  EXPECT_EQ(dir.Read("reply.txt"), "");
}

TEST(PelkoBinaryTest, FourArgumentsDoNotCrash) {
  TempDir dir;
  // The configuration is not found, so that the run ends before any key is
  // awaited even though the option letters are not read.
  Outcome run = RunPelko(dir, {"reply.txt", "NONE.PKO", "a", "extra"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(fs::exists(dir.Path("reply.txt")));
}

TEST(PelkoBinaryTest, AFailedSignOffEndsWithStatus1AndOneLine) {
  TempDir dir;
  dir.Write("PELKO.PKO", PcRecord());
  WritePcFiles(dir);
  fs::create_directory(dir.Path("reply.txt"));
  Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "a"});
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("reply.txt: Is a directory"), std::string::npos) << run.err;
}

}  // namespace
