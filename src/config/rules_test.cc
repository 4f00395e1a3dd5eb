// The rules file: its lines read, its records found, and the first rule that
// matches a reply's headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/rule_choice.h"
#include "config/rules_file.h"
#include "support/temp_dir.h"

namespace pelko::config {
namespace {

using test_support::TempDir;

// Renders each rule as "LINE:HEADER PATTERN -> RECORD", or with a lone "*" for any_reply, so that
// one string comparison covers count, order, line numbers and fields. record_path is left out; a
// test that cares about it has to check it separately.
std::string Shown(const std::vector<Rule>& rules) {
  std::string text;
  for (const Rule& rule : rules) {
    text += std::to_string(rule.line) + ":" +
            (rule.any_reply ? "*" : rule.header + " " + rule.pattern) + " -> " + rule.record + "\n";
  }
  return text;
}

// Ends every entry with a newline, so a missing, extra or split warning changes the string; no
// warnings give an empty one.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(RulesFileTest, ReadsOneRuleALineAndTellsTheLinesItCannotRead) {
  const RulesFile file = ParseRules(
      "# header      pattern              record\n"
      "Newsgroups    comp.lang.*          NEWS.PKO\n"
      "\n"
      "  To:\t*@work.example   WORK.PKO   # work\n"
      "From mira@home.example\n"
      "Empf\xc3\xa4nger x@y.example X.PKO\n"
      "From a b c\n"
      "*                                  MAIL.PKO\r\n"
      "Subject \x1b[31m X.PKO Y\n",
      "/home/u/.pelko/pelko.rules");
  EXPECT_EQ(Shown(file.rules),
            "2:Newsgroups comp.lang.* -> NEWS.PKO\n"
            "4:To *@work.example -> WORK.PKO\n"
            "8:* -> MAIL.PKO\n");
  EXPECT_EQ(Lines(file.warnings),
            "/home/u/.pelko/pelko.rules:5: not a rule (HEADER PATTERN RECORD, or * RECORD): "
            "From mira@home.example\n"
            "/home/u/.pelko/pelko.rules:6: not a header name: Empf\xc3\xa4nger\n"
            "/home/u/.pelko/pelko.rules:7: not a rule (HEADER PATTERN RECORD, or * RECORD): "
            "From a b c\n"
            "/home/u/.pelko/pelko.rules:9: not a rule (HEADER PATTERN RECORD, or * RECORD): "
            "Subject ?[31m X.PKO Y\n");
}

TEST(RulesFileTest, ARuleWhoseRecordIsMissingIsLeftOut) {
  TempDir dir;
  dir.Write("WORK.PKO", "record");
  // Writing a file below it makes sub/dir.pko a directory: a name that exists but cannot serve as
  // a record.
  dir.Write("sub/dir.pko/keep", "");
  dir.Write("pelko.rules",
            "To *@work.example GONE.PKO\n"
            "To *@work.example work.pko\n"
            "Cc *@x.example sub/dir.pko\n"
            "* " +
                dir.Path("WORK.PKO") + "\n");
  const std::string directory = dir.path().string() + "/";
  const RulesFile file = LoadRulesFile(directory);
  ASSERT_TRUE(file.found);
  EXPECT_EQ(file.path, directory + "pelko.rules");
  // The record stays as the user wrote it, in lower case; only record_path takes the spelling on
  // disk. The rules that remain keep their line numbers, 2 and 4, rather than being renumbered.
  EXPECT_EQ(Shown(file.rules),
            "2:To *@work.example -> work.pko\n"
            "4:* -> " +
                dir.Path("WORK.PKO") + "\n");
  // Found without regard to case, as PC mode's names are.
  EXPECT_EQ(file.rules[0].record_path, directory + "WORK.PKO");
  EXPECT_EQ(Lines(file.warnings), directory + "pelko.rules:1: no record GONE.PKO in " + directory +
                                      "\n" + directory + "pelko.rules:3: " + directory +
                                      "sub/dir.pko: Is a directory\n");
}

TEST(RulesFileTest, NoRulesFileIsNoRulesAndNoWarning) {
  TempDir dir;
  const RulesFile file = LoadRulesFile(dir.path().string() + "/");
  EXPECT_FALSE(file.found);
  EXPECT_TRUE(file.rules.empty());
  EXPECT_TRUE(file.warnings.empty());
  // A directory under the rules file's name, in other letter case, is noticed but cannot be read.
  // That gives found == false with one warning, unlike the silent case above, and the warning has
  // no line number because it concerns the whole file.
  dir.Write("PELKO.RULES/x", "");
  const RulesFile unreadable = LoadRulesFile(dir.path().string() + "/");
  EXPECT_FALSE(unreadable.found);
  EXPECT_EQ(Lines(unreadable.warnings), dir.Path("PELKO.RULES") + ": Is a directory\n");
}

TEST(RuleChoiceTest, TheFirstRuleThatMatchesWinsAndEachTrialSaysWhy) {
  const RulesFile file = ParseRules(
      "Newsgroups comp.lang.* NEWS.PKO\n"
      "To *@work.example WORK.PKO\n"
      "Cc *@work.example WORK2.PKO\n"
      "* MAIL.PKO\n",
      "pelko.rules");
  const std::vector<Header> headers = {
      {"to", "a@x.example, b@y.example"}, {"TO", "Jo <JO@Work.Example>"}, {"Cc", "c@work.example"}};
  // Rule 0 finds no Newsgroups header. Rule 1 passes over both addresses of the first To and
  // matches the address inside the angle brackets of the second. The search stops there, so the Cc
  // rule, which would fit too, leaves no trial.
  const RuleChoice choice = ChooseByRules(file.rules, headers);
  ASSERT_TRUE(choice.chosen);
  EXPECT_EQ(*choice.chosen, 1u);
  ASSERT_EQ(choice.trials.size(), 2u);
  EXPECT_EQ(choice.trials[0].outcome, RuleTrial::Outcome::kNoSuchHeader);
  EXPECT_EQ(choice.trials[1].outcome, RuleTrial::Outcome::kMatched);
  EXPECT_EQ(choice.trials[1].item, "JO@Work.Example");

  const RuleChoice none = ChooseByRules(file.rules, {{"Newsgroups", "Comp.Lang.C"}});
  ASSERT_TRUE(none.chosen);
  EXPECT_EQ(*none.chosen, 3u);  // the group kept its case: only "*" matched
  EXPECT_EQ(none.trials[0].outcome, RuleTrial::Outcome::kNoItemFits);
  EXPECT_EQ(none.trials[0].items_seen, std::vector<std::string>{"Comp.Lang.C"});

  // Without headers not even "*" matches: the chooser decides.
  const RuleChoice no_headers = ChooseByRules(file.rules, {});
  EXPECT_FALSE(no_headers.chosen);
  EXPECT_TRUE(no_headers.trials.empty());
}

}  // namespace
}  // namespace pelko::config
