// What a rule's pattern is matched against in a header: each address of an
// address header, each group of a group list, else the whole value, all as a
// mail reader shows them (encoded words decoded).
#pragma once

#include <string>
#include <vector>

#include "config/header_block.h"
#include "config/shell_pattern.h"

namespace pelko::config {

// The kinds of header a rule looks into.
enum class HeaderKind {
  kAddresses,  // From, To, Cc and the like: "Name <a@b>, c@d (C), team: e@f;"
  kGroups,     // Newsgroups, Followup-To: "comp.lang.c,comp.std.c"
  kText,       // any other: the whole value
};

HeaderKind KindOfHeader(std::string_view name);

// How the kind's items compare: addresses and text without regard to case,
// group names as they stand.
LetterCase CaseOfHeader(HeaderKind kind);

// The header's items in order: each address without its display name,
// comments and group name; each group without blanks; or the value. Empty
// items are left out.
std::vector<std::string> HeaderItems(const Header& header);

}  // namespace pelko::config
