// The record chosen for a reply by its own headers: the rules file beside
// the records read against the header block the reply begins with, or the
// headers the command line gives. Whatever it does not choose is left to the
// chooser, as without rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/header_block.h"
#include "config/rule_choice.h"
#include "config/rules_file.h"

namespace pelko::app {

struct RulePick {
  // Where the rules file would be; nothing when option S names one record.
  std::optional<std::string> directory;
  // The command line's headers, then the reply's header block; a --header
  // that is no "Name: value" is a warning instead.
  std::vector<config::Header> headers;
  config::RulesFile rules;  // read only when there are headers
  config::RuleChoice choice;
  std::vector<std::string> warnings;  // the rules file's and the headers', without a prefix

  // The chosen rule's record, to open; empty: the chooser decides.
  std::string RecordPath() const;
  // What the user is shown of the choice: "WORK.PKO, by pelko.rules line 3";
  // empty when no rule chose.
  std::string ShownChoice() const;
};

// Reads the headers (the reply's unless it is standard output) and, when
// there are some and the configuration's directory holds a rules file, the
// rules, and tries them. Changes no file.
RulePick PickByRules(const CommandLine& line);

}  // namespace pelko::app
