// pelko --explain: what the rules file does with a reply, told in plain
// lines, for a user whose rules do not do what they expect. Signs nothing
// and changes no file.
#pragma once

#include <string>
#include <vector>

#include "app/rule_pick.h"
#include "base/text_out.h"

namespace pelko::app {

// The lines that tell the pick: where the rules were looked for, each rule
// tried and what it found, and the record chosen or that the choice is left
// as without rules.
std::vector<std::string> ExplainLines(const RulePick& pick);

// pelko --explain REPLY CONFIG [--header 'Name: value']...: the lines on
// out, the rules file's warnings on err; the usage line with fewer than two
// arguments. Returns 0.
int ExplainRules(const CommandLine& line, TextOut& out, TextOut& err);

}  // namespace pelko::app
