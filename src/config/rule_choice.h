// The first rule of a rules file that matches a reply's headers, with what
// each rule before it found, so that a user can be told why.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/header_block.h"
#include "config/rules_file.h"

namespace pelko::config {

// What one rule found in the headers.
struct RuleTrial {
  enum class Outcome {
    kNoSuchHeader,  // the reply has no header of the rule's name
    kNoItemFits,    // it has, and nothing in it fits the pattern
    kMatched,       // item fits (empty for a rule of any reply)
  };
  std::size_t rule = 0;  // index into the rules
  Outcome outcome = Outcome::kNoSuchHeader;
  std::string item;
  std::vector<std::string> items_seen;  // kNoItemFits: what was tried
};

struct RuleChoice {
  std::optional<std::size_t> chosen;  // index of the first rule that matched
  std::vector<RuleTrial> trials;      // each rule tried, up to the one chosen
};

// Tries the rules in order against headers (every header of a rule's name,
// in order, each item of each: see HeaderItems) and stops at the first that
// matches. No headers match nothing, not even a rule of any reply: a reply
// without a header block is chosen for as without rules.
RuleChoice ChooseByRules(const std::vector<Rule>& rules, const std::vector<Header>& headers);

}  // namespace pelko::config
