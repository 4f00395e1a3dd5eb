#include "phrases/phrase_file_rewrite.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pelko::phrases {
namespace {

using test_support::TempDir;

TEST(RewritePhraseFileTest, TheChangeSeesTheFileAsItIsNow) {
  TempDir dir;
  const std::string name = dir.Write("TAGS.TXT", "One\r\n");
  std::string seen;
  const Status status = RewritePhraseFile(name, [&](std::string_view bytes) {
    seen = bytes;
    return std::string(bytes) + "Two\r\n";
  });
  EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(seen, "One\r\n");
  EXPECT_EQ(dir.Read("TAGS.TXT"), "One\r\nTwo\r\n");
}

TEST(RewritePhraseFileTest, AMissingFileIsMadeOnlyWhenTheChangeGivesBytes) {
  TempDir dir;
  const std::string name = dir.Path("NEW.TXT");
  auto same = [](std::string_view bytes) { return std::string(bytes); };
  EXPECT_TRUE(RewritePhraseFile(name, same).ok());
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_TRUE(RewritePhraseFile(name, [](std::string_view) { return std::string("A\n"); }).ok());
  EXPECT_EQ(dir.Read("NEW.TXT"), "A\n");
}

// Whether a byte arrives on fd within the time: the other side got there.
bool Arrives(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  char byte = 0;
  return poll(&ready, 1, milliseconds) == 1 && read(fd, &byte, 1) == 1;
}

TEST(RewritePhraseFileTest, TwoRunsThatBothFindNoFileKeepBothTheirChanges) {
  TempDir dir;
  const std::string name = dir.Path("NEW.TXT");
  int first_in[2], first_go[2], second_in[2];
  ASSERT_EQ(pipe(first_in), 0);
  ASSERT_EQ(pipe(first_go), 0);
  ASSERT_EQ(pipe(second_in), 0);
  // Each run in a child: the first stops inside its change (the file read,
  // its result not yet written) until the parent lets it go on.
  auto run = [&](const char* phrase, int in, int go) {
    const pid_t child = fork();
    if (child != 0) return child;
    const Status status = RewritePhraseFile(name, [&](std::string_view bytes) {
      char byte = 'x';
      if (write(in, &byte, 1) != 1) _exit(3);
      if (go >= 0 && read(go, &byte, 1) != 1) _exit(4);
      return std::string(bytes) + phrase + "\n";
    });
    _exit(status.ok() ? 0 : 1);
  };
  const pid_t first = run("First", first_in[1], first_go[0]);
  ASSERT_TRUE(Arrives(first_in[0], 10000)) << "the first run reached its change";
  const pid_t second = run("Second", second_in[1], -1);
  // The second run waits for the first one's lock: it must not get to its
  // change while the first one holds it (before the file was made under a
  // lock, it read no file and wrote its own, and the last write won).
  EXPECT_FALSE(Arrives(second_in[0], 300)) << "the second run read the file before the first wrote";
  ASSERT_EQ(write(first_go[1], "g", 1), 1);
  for (const pid_t child : {first, second}) {
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int fd : {first_in[0], first_in[1], first_go[0], first_go[1], second_in[0], second_in[1]}) {
    close(fd);
  }
  EXPECT_EQ(dir.Read("NEW.TXT"), "First\nSecond\n");
}

TEST(RewritePhraseFileTest, WhatCannotBeReadIsLeftAndNotChanged) {
  TempDir dir;
  const std::string name = dir.Path("TAGS.TXT");
  std::filesystem::create_directory(name);
  bool called = false;
  const Status status = RewritePhraseFile(name, [&](std::string_view) {
    called = true;
    return std::string("Two\n");
  });
  EXPECT_FALSE(status.ok());
  EXPECT_FALSE(status.missing());
  EXPECT_FALSE(called);
  EXPECT_TRUE(std::filesystem::is_directory(name));
}

}  // namespace
}  // namespace pelko::phrases
