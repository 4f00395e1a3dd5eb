/*
 * Turns a rules file into rules and warnings. ParseRules works on the text alone, and a bad line
 * costs a warning but not the lines after it. LoadRulesFile reads the file, hands its text to
 * ParseRules, and then keeps only the rules whose record is a regular file.
 */
#include "config/rules_file.h"

#include "base/strings.h"
#include "config/header_block.h"
#include "platform/files.h"
#include "platform/open_file.h"

namespace pelko::config {

namespace {

// The fields of a line up to a comment, which begins with a field's '#'.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    // Only a '#' that begins a field starts a comment: "a#b c #d" gives the fields a#b and c.
    if (at == std::string_view::npos || line[at] == '#') break;
    std::size_t end = line.find_first_of(" \t\r", at);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// A header's name as ParseHeaderLine takes it.
bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  // The colon makes the name a header line with nothing after it, so the parser for headers also
  // judges the names in rules.
  const std::string line = std::string(name) + ":";
  return ParseHeaderLine(line).has_value();
}

std::string Located(std::string_view path, int line, std::string_view reason) {
  return PrintableText(path) + ":" + std::to_string(line) + ": " + std::string(reason);
}

}  // namespace

RulesFile ParseRules(std::string_view text, std::string_view path) {
  RulesFile file;
  file.path = std::string(path);
  file.found = true;
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Blank and comment lines are counted too, so that a warning gives the line an editor shows.
    ++number;
    const std::vector<std::string_view> fields = FieldsOf(line);
    if (fields.empty()) continue;
    Rule rule;
    rule.line = number;
    if (fields.size() == 2 && fields[0] == "*") {
      rule.any_reply = true;
      rule.record = std::string(fields[1]);
      file.rules.push_back(std::move(rule));
      continue;
    }
    if (fields.size() != 3) {
      file.warnings.push_back(Located(
          path, number, "not a rule (HEADER PATTERN RECORD, or * RECORD): " + PrintableText(line)));
      continue;
    }
    std::string_view header = fields[0];
    // "To" and "To:" mean the same; a lone ":" becomes an empty name, which IsHeaderName refuses.
    if (header.ends_with(':')) header.remove_suffix(1);
    if (!IsHeaderName(header)) {
      file.warnings.push_back(
          Located(path, number, "not a header name: " + PrintableText(fields[0])));
      continue;
    }
    rule.header = std::string(header);
    rule.pattern = std::string(fields[1]);
    rule.record = std::string(fields[2]);
    file.rules.push_back(std::move(rule));
  }
  return file;
}

RulesFile LoadRulesFile(std::string_view directory) {
  const std::string named = std::string(directory) + std::string(kRulesFileName);
  const std::string path = platform::ResolveName(named);
  std::string text;
  const Status read = platform::ReadFile(path, text, kRulesFileBytes);
  // Having no rules file is normal and gives no warning; another read failure gives one, but found
  // is false for both.
  if (read.missing()) return RulesFile{path, false, {}, {}};
  if (!read.ok()) return RulesFile{path, false, {}, {read.message()}};
  RulesFile file = ParseRules(text, path);
  std::vector<Rule> found;
  for (Rule& rule : file.rules) {
    // directory must end in '/', since a relative record name is simply appended to it.
    const std::string wanted =
        rule.record.starts_with('/') ? rule.record : std::string(directory) + rule.record;
    rule.record_path = platform::ResolveName(platform::ExpandPath(wanted));
    const Status there = platform::CheckRegularFile(rule.record_path);
    if (there.ok()) {
      // The rule is moved only in this branch; the warnings below still read its line and record.
      found.push_back(std::move(rule));
    } else if (there.missing()) {
      file.warnings.push_back(
          Located(path, rule.line,
                  "no record " + PrintableText(rule.record) + " in " + PrintableText(directory)));
    } else {
      file.warnings.push_back(Located(path, rule.line, PrintableText(there.message())));
    }
  }
  file.rules = std::move(found);
  return file;
}

}  // namespace pelko::config
