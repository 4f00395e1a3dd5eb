/*
 * Tells how the rules were applied to a reply, as text lines built from a finished RulePick.
 * ExplainRules makes the pick, then prints its warnings on err and the lines of ExplainLines on
 * out. ExplainLines follows the stages of the pick and returns at the first one that leaves no
 * rules to try. Past those it adds a line from TrialText for each trial, then the result.
 */
#include "app/explain.h"

#include "app/pelko_main.h"
#include "base/strings.h"

namespace pelko::app {

namespace {

constexpr std::string_view kAsWithoutRules = "the record is chosen as without rules";

std::string RuleText(const config::Rule& rule) {
  if (rule.any_reply) return "* " + rule.record;
  return rule.header + " " + rule.pattern + " " + rule.record;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  // The comma goes in front of an item once text holds something, so "From" and "To" give "From,
  // To". An empty item at the start leaves no mark.
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

std::string TrialText(const config::RulesFile& rules, const config::RuleTrial& trial) {
  // trial.rule is an index that is not checked here, so the trial must come from a pick over these
  // same rules.
  const config::Rule& rule = rules.rules[trial.rule];
  std::string text = "line " + std::to_string(rule.line) + ": " + RuleText(rule) + ": ";
  switch (trial.outcome) {
    case config::RuleTrial::Outcome::kNoSuchHeader:
      return text + "no " + rule.header + " header";
    case config::RuleTrial::Outcome::kNoItemFits:
      return text + rule.pattern + " fits none of " +
             (trial.items_seen.empty() ? std::string("(empty)") : Joined(trial.items_seen));
    // A match leaves the switch because its text has two forms: a rule for any reply is told
    // without a pattern or an item.
    case config::RuleTrial::Outcome::kMatched:
      break;
  }
  if (rule.any_reply) return text + "matches any reply";
  return text + rule.pattern + " fits " + trial.item;
}

}  // namespace

std::vector<std::string> ExplainLines(const RulePick& pick) {
  std::vector<std::string> lines;
  // This test must stay ahead of the missing-file line below, which dereferences directory.
  if (!pick.directory) {
    lines.push_back("option S names one record: no rules are read");
    return lines;
  }
  if (pick.headers.empty()) {
    lines.push_back("no headers (the reply begins with no header block, and no --header): " +
                    std::string(kAsWithoutRules));
    return lines;
  }
  std::vector<std::string> names;
  for (const config::Header& header : pick.headers) names.push_back(header.name);
  lines.push_back("headers: " + Joined(names));
  if (!pick.rules.found) {
    lines.push_back("no rules file " + *pick.directory + std::string(config::kRulesFileName) +
                    ": " + std::string(kAsWithoutRules));
    return lines;
  }
  lines.push_back("rules: " + pick.rules.path);
  for (const config::RuleTrial& trial : pick.choice.trials) {
    lines.push_back(TrialText(pick.rules, trial));
  }
  if (pick.choice.chosen) {
    lines.push_back("record: " + pick.RecordPath());
  } else {
    lines.push_back("no rule matches: " + std::string(kAsWithoutRules));
  }
  return lines;
}

int ExplainRules(const CommandLine& line, TextOut& out, TextOut& err) {
  if (line.argument_count < 2 || line.HeaderWithoutValue) {
    out << kUsageLine << '\n';
    return 0;
  }
  const RulePick pick = PickByRules(line);
  for (const std::string& warning : pick.warnings) {
    err << kProgramName << ": " << PrintableText(warning) << '\n';
  }
  // Headers come from any mail: none of their bytes may steer the terminal.
  for (const std::string& text : ExplainLines(pick)) out << PrintableText(text) << '\n';
  return 0;
}

}  // namespace pelko::app
