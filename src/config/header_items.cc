/*
 * Turns one header into the strings a rule's pattern is tried on. HeaderItems asks KindOfHeader
 * which of three ways to take: AddressItems scans an address list character by character,
 * GroupItems cuts at commas, and other headers give their whole decoded value. Address lists are
 * split while still encoded and decoded one element at a time, so an encoded comma never
 * separates. Group names are not decoded at all.
 */
#include "config/header_items.h"

#include <array>
#include <string_view>

#include "config/encoded_words.h"

namespace pelko::config {

namespace {

// The size must match the number of names. Unfilled places would be empty views, and KindOfHeader
// would then take an empty header name for an address header.
constexpr std::array<std::string_view, 18> kAddressHeaders = {"From",
                                                              "To",
                                                              "Cc",
                                                              "Bcc",
                                                              "Reply-To",
                                                              "Sender",
                                                              "Resent-From",
                                                              "Resent-To",
                                                              "Resent-Cc",
                                                              "Resent-Bcc",
                                                              "Resent-Sender",
                                                              "Mail-Followup-To",
                                                              "Mail-Reply-To",
                                                              "Return-Path",
                                                              "Delivered-To",
                                                              "X-Original-To",
                                                              "Envelope-To",
                                                              "Errors-To"};
constexpr std::array<std::string_view, 2> kGroupHeaders = {"Newsgroups", "Followup-To"};

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The address of one element of an address list: what its angle brackets
// hold, else the element; a mailer that encoded a whole "Name <a@b>" is read
// after decoding.
std::string AddressOf(const std::string& element, const std::string& in_angles, bool had_angles) {
  // Brackets seen in the raw text win, even when they hold nothing: "Mira <>" gives an empty
  // address, which is dropped, and not the display name.
  if (had_angles) return Trimmed(DecodeEncodedWords(in_angles));
  const std::string decoded = DecodeEncodedWords(element);
  const std::size_t open = decoded.rfind('<');
  const std::size_t close = decoded.rfind('>');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    return Trimmed(std::string_view(decoded).substr(open + 1, close - open - 1));
  }
  return Trimmed(decoded);
}

// An address list split as mail splits it: at commas (and a group's ';')
// outside quotes, comments and angle brackets; a group's name before its
// ':' and every comment left out.
std::vector<std::string> AddressItems(std::string_view value) {
  std::vector<std::string> items;
  std::string element;    // the element outside comments
  std::string in_angles;  // what its angle brackets hold
  bool had_angles = false;
  bool quoted = false;
  bool angled = false;
  int comment_depth = 0;
  // Leaves quoted, angled and comment_depth alone: a separator is only acted on when all three are
  // off, and the call after the loop is the last use of them.
  auto finish = [&] {
    std::string address = AddressOf(element, in_angles, had_angles);
    if (!address.empty()) items.push_back(std::move(address));
    element.clear();
    in_angles.clear();
    had_angles = false;
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Tested before the other states, so that an escaped quote or parenthesis does not end the
    // string or comment it stands in. Within quotes both characters are kept; within a comment
    // both are dropped. A backslash at the very end has nothing to escape and falls through to the
    // branches below.
    if (c == '\\' && (quoted || comment_depth > 0) && i + 1 < value.size()) {
      if (comment_depth == 0) element += value.substr(i, 2);
      ++i;
    } else if (comment_depth > 0) {
      // Comments nest, so in "(a (b) c)" the depth goes 1, 2, 1, 0 and the text resumes only after
      // the last parenthesis.
      if (c == '(') ++comment_depth;
      if (c == ')') --comment_depth;
    } else if (quoted) {
      element += c;
      if (c == '"') quoted = false;
    } else if (angled) {
      if (c == '>') {
        angled = false;
      } else {
        in_angles += c;
      }
    } else if (c == '"') {
      quoted = true;
      element += c;
    } else if (c == '(') {
      comment_depth = 1;
    } else if (c == '<') {
      // The last pair of brackets holds the address.
      angled = true;
      had_angles = true;
      in_angles.clear();
    } else if (c == ':') {
      element.clear();  // a group's name
    } else if (c == ',' || c == ';') {
      finish();
    } else {
      element += c;
    }
  }
  // The last element has no separator after it. This call also takes in an unclosed "<a@b", since
  // had_angles is already set.
  finish();
  return items;
}

std::vector<std::string> GroupItems(std::string_view value) {
  std::vector<std::string> items;
  std::size_t at = 0;
  // A pass with at equal to the size, for an empty value or after a trailing comma, finds an empty
  // piece and drops it. The step to comma + 1 then goes past the size and ends the loop.
  while (at <= value.size()) {
    std::size_t comma = value.find(',', at);
    if (comma == std::string_view::npos) comma = value.size();
    std::string group = Trimmed(value.substr(at, comma - at));
    if (!group.empty()) items.push_back(std::move(group));
    at = comma + 1;
  }
  return items;
}

}  // namespace

HeaderKind KindOfHeader(std::string_view name) {
  for (std::string_view known : kAddressHeaders) {
    if (SameHeaderName(name, known)) return HeaderKind::kAddresses;
  }
  for (std::string_view known : kGroupHeaders) {
    if (SameHeaderName(name, known)) return HeaderKind::kGroups;
  }
  return HeaderKind::kText;
}

LetterCase CaseOfHeader(HeaderKind kind) {
  return kind == HeaderKind::kGroups ? LetterCase::kExact : LetterCase::kBlind;
}

std::vector<std::string> HeaderItems(const Header& header) {
  switch (KindOfHeader(header.name)) {
    case HeaderKind::kAddresses:
      return AddressItems(header.value);
    case HeaderKind::kGroups:
      return GroupItems(header.value);
    case HeaderKind::kText:
      break;
  }
  // The text stays one item, commas and brackets included: "a, b <c>" is not split. A value that
  // is blank after decoding gives no item, so there is nothing for a pattern to be tried on.
  std::string text = Trimmed(DecodeEncodedWords(header.value));
  if (text.empty()) return {};
  return {std::move(text)};
}

}  // namespace pelko::config
