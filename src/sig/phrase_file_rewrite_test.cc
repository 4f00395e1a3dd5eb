/*
 * Checks the rewrite of a phrase file against real files in a temporary directory: the change
 * receives the current bytes, its result is written only when it differs from them, and a failed
 * read stops everything before the change is called.
 */
#include "sig/phrase_file_rewrite.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace pelko::sig {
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
  EXPECT_TRUE(status.ok()) << status.message;
  EXPECT_EQ(seen, "One\r\n");
  EXPECT_EQ(dir.Read("TAGS.TXT"), "One\r\nTwo\r\n");
}

TEST(RewritePhraseFileTest, AMissingFileIsMadeOnlyWhenTheChangeGivesBytes) {
  TempDir dir;
  const std::string name = dir.Path("NEW.TXT");
  // A missing file reaches the change as empty bytes, so giving them back unchanged means there is
  // nothing to write.
  auto same = [](std::string_view bytes) { return std::string(bytes); };
  EXPECT_TRUE(RewritePhraseFile(name, same).ok());
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_TRUE(RewritePhraseFile(name, [](std::string_view) { return std::string("A\n"); }).ok());
  EXPECT_EQ(dir.Read("NEW.TXT"), "A\n");
}

TEST(RewritePhraseFileTest, WhatCannotBeReadIsLeftAndNotChanged) {
  TempDir dir;
  const std::string name = dir.Path("TAGS.TXT");
  // A directory in the file's place gives a read error other than missing, the kind that must end
  // the rewrite.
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
}  // namespace pelko::sig
