// The rules file beside the records, "pelko.rules": which record signs a
// reply, chosen from the reply's own headers. Plain text, one rule a line,
// fields separated by blanks, '#' beginning a comment:
//
//   Newsgroups    comp.lang.*          NEWS.PKO
//   To            *@work.example       WORK.PKO
//   *                                  MAIL.PKO
//
// A header name (without regard to case; a colon after it is allowed), a
// shell wildcard pattern and a record's name beside the rules file; "*" with
// only a record matches any reply. The user writes it; no program rewrites it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::config {

inline constexpr std::string_view kRulesFileName = "pelko.rules";
// More than any rules file holds; the rest of a larger file is not read.
inline constexpr std::size_t kRulesFileBytes = 1024 * 1024;

struct Rule {
  int line = 0;             // in the file, from 1
  bool any_reply = false;   // "*" and a record
  std::string header;       // as written, without a colon
  std::string pattern;      // empty for any_reply
  std::string record;       // as written
  std::string record_path;  // where it opens (LoadRulesFile fills it)
};

struct RulesFile {
  std::string path;    // the file as opened
  bool found = false;  // there is one, readable
  std::vector<Rule> rules;
  // One line for each line that is not a rule and each rule whose record is
  // missing, "PATH:LINE: reason", without the program's prefix; such rules
  // are not in rules.
  std::vector<std::string> warnings;
};

// The rules of text, which was read from path; a line that cannot be read is
// a warning and no rule. Records are not looked for.
RulesFile ParseRules(std::string_view text, std::string_view path);

// The rules file of the directory (with its trailing '/'), if it holds one
// (its name matched without regard to case), with each rule's record found
// beside it (an absolute name as it stands); a rule whose record is not
// there is a warning and no rule. A file that is there but cannot be read is
// one warning and no rules.
RulesFile LoadRulesFile(std::string_view directory);

}  // namespace pelko::config
