/*
 * Turns the headers of the command line and the reply into the choice of one record. PickByRules
 * gathers headers, then loads the rules file and tries its rules; RecordPath and ShownChoice read
 * the outcome from the same RulePick. Header warnings come before those of the rules file.
 */
#include "app/rule_pick.h"

#include "config/config_search.h"
#include "platform/files.h"

namespace pelko::app {

namespace {

std::vector<config::Header> HeadersOf(const CommandLine& line, std::vector<std::string>& warnings) {
  std::vector<config::Header> headers;
  for (const std::string& given : line.headers) {
    if (std::optional<config::Header> header = config::ParseHeaderLine(given)) {
      headers.push_back(std::move(*header));
    } else {
      warnings.push_back("--header wants 'Name: value', not: " + given);
    }
  }
  // With output to standard output or no reply name, the --header values stand alone and no file
  // is read.
  if (line.ReplyToOutput || line.reply_path.empty()) return headers;
  std::string head;
  // A reply that cannot be read has no headers here; the run tells the rest.
  if (!platform::ReadFile(line.reply_path.view(), head, config::kHeaderBlockBytes).ok()) {
    return headers;
  }
  for (config::Header& header : config::ReadHeaderBlock(head)) {
    headers.push_back(std::move(header));
  }
  return headers;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string RulePick::RecordPath() const {
  // choice.chosen is an index into rules.rules: reordering that list after the choice would name
  // another record.
  if (!choice.chosen) return {};
  return rules.rules[*choice.chosen].record_path;
}

std::string RulePick::ShownChoice() const {
  if (!choice.chosen) return {};
  const config::Rule& rule = rules.rules[*choice.chosen];
  return BaseName(rule.record_path) + ", by " + BaseName(rules.path) + " line " +
         std::to_string(rule.line);
}

RulePick PickByRules(const CommandLine& line) {
  RulePick pick;
  pick.directory = config::DirectoryOfChoice(line.config_argument, line.NamedConfig);
  pick.headers = HeadersOf(line, pick.warnings);
  // Returning here leaves no rule chosen, but keeps the header warnings.
  if (!pick.directory || pick.headers.empty()) return pick;
  pick.rules = config::LoadRulesFile(*pick.directory);
  pick.warnings.insert(pick.warnings.end(), pick.rules.warnings.begin(), pick.rules.warnings.end());
  pick.choice = config::ChooseByRules(pick.rules.rules, pick.headers);
  return pick;
}

}  // namespace pelko::app
