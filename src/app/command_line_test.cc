/*
 * Checks the parser from the outside: each test passes an argument list to ParseCommandLine and
 * compares the fields that come back. Flags folds the five switches into one string, so the tables
 * can state an expected set as text. The cases cover the argument count that lets letters be read,
 * the capacities of the names and letters, lone dash arguments, and rule options mixed in among
 * the rest.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelko::app {
namespace {

// The order of the result is fixed, not that of typing: "DA" and "ad" both give "AD".
std::string Flags(const CommandLine& line) {
  std::string flags;
  if (line.AutoMode) flags += 'A';
  if (line.DirectVideo) flags += 'D';
  if (line.MarkCursor) flags += 'M';
  if (line.SecondPage) flags += 'P';
  if (line.NamedConfig) flags += 'S';
  return flags;
}

TEST(CommandLineTest, OptionLetters) {
  struct Case {
    std::vector<std::string> args;
    const char* flags;
  };
  // Rows with a count other than three expect no flags, even where a letter group is present. "pd"
  // and "amdps" lose their P because DirectVideo switches SecondPage off; dashes, slashes and
  // unknown letters are passed over.
  const Case cases[] = {
      {{"r", "c", "-ad"}, "AD"},
      {{"r", "c", "ad"}, "AD"},
      {{"r", "c", "/A/D"}, "AD"},
      {{"r", "c", "DA"}, "AD"},
      {{"r", "c", "pd"}, "D"},
      {{"r", "c", "p"}, "P"},
      {{"r", "c", "-P-m"}, "MP"},
      {{"r", "c", "xyz s"}, "S"},
      {{"r", "c", "amdps"}, "ADMS"},
      {{"r", "c", ""}, ""},
      {{"r", "c", "ad", "x"}, ""},
      {{"r", "c", "ad", "ad", "ad"}, ""},
      {{"r", "-ad"}, ""},
      {{"-ad"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(Flags(line), c.flags) << "args " << shown;
    // No row here holds a rule option, so the count is the size of the whole list.
    EXPECT_EQ(line.argument_count, c.args.size()) << "args " << shown;
  }
}

TEST(CommandLineTest, OnlyTheFirst127OptionCharactersCount) {
  // The 127 dashes fill the capacity, so the appended 'a' is character 128 and is dropped; at
  // index 126 it is the last one kept.
  std::string letters(127, '-');
  CommandLine line = ParseCommandLine({"r", "c", letters + "a"});
  EXPECT_EQ(Flags(line), "");
  letters[126] = 'a';
  line = ParseCommandLine({"r", "c", letters});
  EXPECT_EQ(Flags(line), "A");
}

TEST(CommandLineTest, KeepsTheNamesAsTypedAndTheReplyInUpperCase) {
  CommandLine line = ParseCommandLine({"mail/R\xe9ply.txt", "conf/\x82t\xe9.pko"});
  EXPECT_EQ(line.reply_path.str(), "mail/R\xe9ply.txt");
  EXPECT_EQ(line.reply_upcased, "MAIL/R\xe9PLY.TXT");  // only a to z change
  EXPECT_EQ(line.config_argument, "conf/\x82t\xe9.pko");
  EXPECT_EQ(ShownReplyName(line, config::TextMode::kPc), "MAIL/R\xe9PLY.TXT");
  EXPECT_EQ(ShownReplyName(line, config::TextMode::kUnicode), "mail/R\xe9ply.txt");
}

TEST(CommandLineTest, CutsTheUpperCaseNameToItsCapacity) {
  // 300 bytes exceed the 255 that reply_upcased holds, while reply_path and config_argument keep
  // them all, so Unicode mode shows the whole name.
  const std::string long_name(300, 'x');
  CommandLine line = ParseCommandLine({long_name, long_name});
  EXPECT_EQ(line.reply_upcased, std::string(255, 'X'));
  EXPECT_EQ(line.reply_path.str(), long_name);
  EXPECT_EQ(line.config_argument, long_name);
  EXPECT_EQ(ShownReplyName(line, config::TextMode::kUnicode), long_name);
}

TEST(CommandLineTest, AbsentArgumentsGiveEmptyNames) {
  CommandLine line = ParseCommandLine({});
  EXPECT_TRUE(line.reply_upcased.empty());
  EXPECT_TRUE(line.reply_path.empty());
  EXPECT_TRUE(line.config_argument.empty());
  line = ParseCommandLine({"only"});
  EXPECT_EQ(line.reply_upcased, "ONLY");
  EXPECT_TRUE(line.config_argument.empty());
}

TEST(CommandLineTest, ALoneDashArgumentIsARequestNotAReply) {
  const struct {
    std::vector<std::string> args;
    bool usage;
    bool version;
  } cases[] = {
      {{"--help"}, true, false},
      {{"-h"}, true, false},
      {{"--version"}, false, true},
      {{"reply.txt"}, false, false},
      // With a configuration after it, a leading dash is a reply's name.
      {{"-h", "c.pko"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.UsageRequest, c.usage);
    EXPECT_EQ(line.VersionRequest, c.version);
    // A request returns before the names are read, so the path is empty in exactly those rows.
    EXPECT_EQ(line.reply_path.empty(), c.usage || c.version);
  }
}

TEST(CommandLineTest, TheRuleOptionsStandAnywhereAndCountForNothingElse) {
  struct Case {
    std::vector<std::string> args;
    const char* flags;
    std::size_t argument_count;
    std::vector<std::string> headers;
    bool explain;
  };
  // The second row has six arguments, but "--header" with its value and the "=" form take away
  // three, leaving 3. In the fourth, "a" becomes the third argument once "--explain" is gone, so
  // its letter is read. "--headers" in the last is no rule option: it counts, and four arguments
  // switch nothing on.
  const Case cases[] = {
      {{"-", "c/", "A", "--header", "Newsgroups: x"}, "A", 3, {"Newsgroups: x"}, false},
      {{"--header", "To: a", "--header=Cc: b", "-", "c/", "sa"},
       "AS",
       3,
       {"To: a", "Cc: b"},
       false},
      {{"--explain", "r", "c/"}, "", 2, {}, true},
      {{"r", "c/", "--explain", "a"}, "A", 3, {}, true},
      {{"r", "c/", "a", "x"}, "", 4, {}, false},
      {{"r", "c/", "--headers", "a"}, "", 4, {}, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(Flags(line), c.flags) << shown;
    EXPECT_EQ(line.argument_count, c.argument_count) << shown;
    EXPECT_EQ(line.headers, c.headers) << shown;
    EXPECT_EQ(line.Explain, c.explain) << shown;
    EXPECT_FALSE(line.HeaderWithoutValue) << shown;
  }
  // With the header and its value gone, "-" still has a configuration after it, so it names
  // standard output and is no usage request.
  const CommandLine first = ParseCommandLine({"--header", "To: a", "-", "c/"});
  EXPECT_TRUE(first.ReplyToOutput);
  EXPECT_EQ(first.config_argument, "c/");
  EXPECT_TRUE(ParseCommandLine({"r", "c/", "--header"}).HeaderWithoutValue);
}

}  // namespace
}  // namespace pelko::app
