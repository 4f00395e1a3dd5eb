/*
 * Checks the file chooser's search, its sort and the name it gives back. The search tests work on
 * real files in a temporary directory, since the limit and the size filter concern what a
 * directory holds. The sort and the chosen name are tested on entries built by hand, which fixes
 * their stamps and tails exactly.
 */
#include "config/config_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_record.h"
#include "config/config_test_support.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace pelko::config {
namespace {

TEST(ConfigSearch, SeventeenFilesGiveTheFirstSixteenFound) {
  test_support::TempDir dir;
  for (int i = 0; i < 17; ++i) {
    MakeFile(dir, "f" + std::to_string(10 + i) + ".pko", 448, 1000 + i);
  }
  // The order in which a directory gives its files is not fixed, so the expected sixteen come from
  // a direct FindFiles call.
  std::vector<platform::FoundFile> first = platform::FindFiles(Dir(dir), "*.PKO", 16);
  ASSERT_EQ(first.size(), 16u);
  ChooserSearch search = SearchConfigFiles(Dir(dir), false, false);
  ASSERT_EQ(search.entries.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(search.entries[i].file_name, first[i].name);
}

// Twenty files of 449 bytes are more than the 16 places, so good.pko could be crowded out if they
// were counted before the size check.
TEST(ConfigSearch, OtherSizesDoNotUseUpThePlaces) {
  test_support::TempDir dir;
  for (int i = 0; i < 20; ++i) MakeFile(dir, "l" + std::to_string(10 + i) + ".pko", 449, 1000);
  MakeFile(dir, "good.pko", kRecordSize, 1000);
  ChooserSearch search = SearchConfigFiles(Dir(dir), false, true);
  ASSERT_EQ(search.entries.size(), 1u);
  EXPECT_EQ(search.entries[0].name, "GOOD");
}

// Equal stamps show the rule. For 1, 1, 2 the front place goes to C by an exchange with A, which
// gives CBA; a stable sort would give CAB.
TEST(ConfigSearch, ExchangeSortRule) {
  struct Case {
    std::vector<int64_t> stamps;
    std::string expected;  // names after the sort; entry k is named 'A' + k
  } cases[] = {
      {{1, 2, 3}, "CBA"}, {{3, 2, 1}, "ABC"}, {{1, 1}, "AB"}, {{1, 1, 2}, "CBA"},
      {{2, 1, 1}, "ABC"}, {{1, 2, 1}, "BAC"}, {{5}, "A"},     {{}, ""},
  };
  for (const Case& test : cases) {
    std::vector<ChooserEntry> entries;
    for (std::size_t k = 0; k < test.stamps.size(); ++k) {
      ChooserEntry entry;
      entry.name = std::string(1, static_cast<char>('A' + k));
      entry.stamp = test.stamps[k];
      entries.push_back(entry);
    }
    SortNewestFirst(entries);
    std::string names;
    for (const ChooserEntry& entry : entries) names += entry.name;
    EXPECT_EQ(names, test.expected) << ::testing::PrintToString(test.stamps);
  }
}

// The name given back opens the found file, or puts the extension asked for
// on its base name when that names another file.
TEST(ConfigSearch, ChosenNameOpensTheFoundFileOrCarriesTheExtensionAsked) {
  struct Case {
    const char* what;
    std::string pattern_extension;
    std::string file;
    std::string extension;
    std::string expected;
  };
  const Case cases[] = {
      {"the pattern's own extension", ".PKO", "home.pko", ".PKO", "/d/home.pko"},
      {"a named extension of four letters", ".CONF", "home.conf", ".CONF", "/d/home.conf"},
      {"another extension replaces the file's", ".BAK", "a.bak", ".PKO", "/d/a.PKO"},
      {"the file's own extension in another case", "", "mail.pko", ".PKO", "/d/mail.pko"},
      {"a name too short for an extension", "", "ab", ".PKO", "/d/ab"},
  };
  for (const Case& c : cases) {
    ChooserSearch search;
    search.disk_directory = "/d/";
    search.extension = c.pattern_extension;
    ChooserEntry entry;
    entry.file_name = c.file;
    // The last four characters, dot or not: home.conf gives conf, home.pko gives .pko.
    entry.tail = c.file.size() < 4 ? "" : c.file.substr(c.file.size() - 4);
    EXPECT_EQ(ChosenName(search, entry, c.extension), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace pelko::config
