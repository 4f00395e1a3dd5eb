/*
 * Tries rules against a reply's headers and keeps an account of each trial. ChooseByRules collects
 * what TryRule reports and stops at the first match, so the chosen rule's trial is the last in the
 * list.
 */
#include "config/rule_choice.h"

#include "config/header_items.h"
#include "config/shell_pattern.h"

namespace pelko::config {

namespace {

RuleTrial TryRule(std::size_t index, const Rule& rule, const std::vector<Header>& headers) {
  RuleTrial trial;
  trial.rule = index;
  if (rule.any_reply) {
    trial.outcome = RuleTrial::Outcome::kMatched;
    return trial;
  }
  const LetterCase letters = CaseOfHeader(KindOfHeader(rule.header));
  for (const Header& header : headers) {
    if (!SameHeaderName(header.name, rule.header)) continue;
    // From here a header of the name exists; items_seen keeps growing over later headers of the
    // same name.
    trial.outcome = RuleTrial::Outcome::kNoItemFits;
    for (std::string& item : HeaderItems(header)) {
      if (ShellPatternMatch(rule.pattern, item, letters)) {
        trial.outcome = RuleTrial::Outcome::kMatched;
        trial.item = std::move(item);
        // The misses before the match are dropped, since items_seen is for kNoItemFits alone.
        trial.items_seen.clear();
        return trial;
      }
      trial.items_seen.push_back(std::move(item));
    }
  }
  return trial;
}

}  // namespace

RuleChoice ChooseByRules(const std::vector<Rule>& rules, const std::vector<Header>& headers) {
  RuleChoice choice;
  if (headers.empty()) return choice;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    choice.trials.push_back(TryRule(i, rules[i], headers));
    if (choice.trials.back().outcome == RuleTrial::Outcome::kMatched) {
      choice.chosen = i;
      break;
    }
  }
  return choice;
}

}  // namespace pelko::config
