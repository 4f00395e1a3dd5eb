// The rules on any bytes: a rules file read (ParseRules) and a reply's
// header block (ReadHeaderBlock, HeaderItems with their encoded words) tried
// against it (ChooseByRules), as a reply from anyone and a rules file that
// anything may have written are. The invariants of each are checked.
//
// Input: a section with the rules file; the rest is the start of the reply.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/encoded_words.h"
#include "config/header_block.h"
#include "config/header_items.h"
#include "config/rule_choice.h"
#include "config/rules_file.h"
#include "fuzz_input.h"

namespace {

using namespace pelko;
using fuzz::Check;

bool HasBlankAtAnEnd(std::string_view text) {
  return !text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const std::string rules_text = input.Section();
  std::string reply = input.Rest();
  if (reply.size() > config::kHeaderBlockBytes) reply.resize(config::kHeaderBlockBytes);

  const config::RulesFile rules = config::ParseRules(rules_text, "pelko.rules");
  for (const config::Rule& rule : rules.rules) {
    Check(rule.line >= 1, "a rule has its line");
    Check(!rule.record.empty(), "a rule names a record");
    Check(rule.any_reply == rule.header.empty(), "only a rule of any reply has no header");
  }
  for (const std::string& warning : rules.warnings) {
    Check(warning.starts_with("pelko.rules:"), "a warning names the file and line");
    for (char c : warning) Check(static_cast<unsigned char>(c) >= 0x20, "a warning is printable");
  }

  const std::vector<config::Header> headers = config::ReadHeaderBlock(reply);
  for (const config::Header& header : headers) {
    Check(!header.name.empty(), "a header has a name");
    Check(header.value.find('\n') == std::string::npos, "a value is unfolded");
    Check(!HasBlankAtAnEnd(header.value), "a value has no blanks around it");
    for (const std::string& item : config::HeaderItems(header)) {
      Check(!item.empty(), "an item is not empty");
      Check(!HasBlankAtAnEnd(item), "an item has no blanks around it");
    }
  }
  if (reply.find("=?") == std::string::npos) {
    Check(config::DecodeEncodedWords(reply) == reply, "text without encoded words stays");
  }

  const config::RuleChoice choice = config::ChooseByRules(rules.rules, headers);
  Check(headers.empty() == choice.trials.empty() || rules.rules.empty(),
        "every reply with headers tries the rules");
  if (choice.chosen) {
    Check(*choice.chosen < rules.rules.size(), "the chosen rule is one of them");
    Check(choice.trials.size() == *choice.chosen + 1, "the rules up to the chosen one are tried");
    Check(choice.trials.back().outcome == config::RuleTrial::Outcome::kMatched,
          "the chosen rule matched");
  } else {
    Check(headers.empty() || choice.trials.size() == rules.rules.size(),
          "without a match every rule is tried");
  }
  return 0;
}
