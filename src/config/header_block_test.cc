/*
 * Tests the header path in two stages: text to Header values with ReadHeaderBlock and
 * ParseHeaderLine, then a Header to the items a rule compares with HeaderItems. Shown and Joined
 * flatten the results into one string, so that a failed comparison prints everything at once. The
 * last test covers how the kind of header decides the letter case of its items.
 */
#include "config/header_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/header_items.h"

namespace pelko::config {
namespace {

// "Name=value|Name=value" for a comparison that prints the whole block.
std::string Shown(const std::vector<Header>& headers) {
  // No headers give an empty string, so a refused block and a text that has no headers look alike
  // in the tables.
  std::string text;
  for (const Header& header : headers) {
    text += (text.empty() ? "" : "|") + header.name + "=" + header.value;
  }
  return text;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  // The separator depends on the text so far being non-empty, which works because HeaderItems
  // leaves out empty items.
  for (const std::string& item : items) text += (text.empty() ? "" : "|") + item;
  return text;
}

TEST(HeaderBlockTest, ReadsTheHeadersUpToTheEmptyLine) {
  struct Case {
    const char* text;
    const char* headers;
  };
  // The "From mira Fri Jan" line does hold a colon, but the first one stands after the hour, so
  // the name would be "From mira Fri Jan  1 00" and its blanks refuse it. That drops the valid To
  // line after it as well.
  const Case cases[] = {
      {"To: a@b.example\nSubject: Hi\n\nBody: not a header\n", "To=a@b.example|Subject=Hi"},
      {"To: a@b.example,\n  c@d.example\n\tand more\n\nBody\n",
       "To=a@b.example,  c@d.example\tand more"},
      {"To: a@b.example\r\nCc:\r\n\r\nBody\r\n", "To=a@b.example|Cc="},
      {"\xEF\xBB\xBFNewsgroups: comp.lang.c\n\n", "Newsgroups=comp.lang.c"},
      {"X-Only:   headers, no body  ", "X-Only=headers, no body"},
      // No header block: a body, a first line that is no header, a stray line.
      {"Thanks for the note.\n", ""},
      {"Hi Mira: thanks\n\nBody\n", ""},
      {"  To: indented\n\n", ""},
      {"To: a@b.example\nnot a header\n\nBody\n", ""},
      {"From mira Fri Jan  1 00:00:00 2027\nTo: a@b.example\n\n", ""},
      {": no name\n\n", ""},
      {"\nTo: after an empty line\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(ReadHeaderBlock(c.text)), c.headers) << "text '" << c.text << "'";
  }
}

TEST(HeaderBlockTest, ParsesAHeaderLineAsTheCommandLineGivesIt) {
  EXPECT_EQ(Shown({*ParseHeaderLine("Newsgroups: comp.lang.c")}), "Newsgroups=comp.lang.c");
  EXPECT_EQ(Shown({*ParseHeaderLine("To:a@b")}), "To=a@b");
  EXPECT_EQ(Shown({*ParseHeaderLine("X-Empty:")}), "X-Empty=");
  // Four ways to be refused: no colon, an empty name, a blank in the name, a control character in
  // the name.
  EXPECT_FALSE(ParseHeaderLine("Newsgroups comp.lang.c"));
  EXPECT_FALSE(ParseHeaderLine(": value"));
  EXPECT_FALSE(ParseHeaderLine("Two words: value"));
  EXPECT_FALSE(ParseHeaderLine("Tab\there: value"));
}

TEST(HeaderItemsTest, SplitsAddressesAndGroupsAsMailDoes) {
  struct Case {
    const char* name;
    const char* value;
    const char* items;
  };
  // In the "team:" case the colon drops the group's name, and the ',' right after ';' closes an
  // empty element that yields no item. In the case with =2C the comma is still encoded when the
  // list is split, so it cannot divide the name.
  const Case cases[] = {
      {"To", "boss@work.example", "boss@work.example"},
      {"to", "Boss <boss@work.example>, other@x.example", "boss@work.example|other@x.example"},
      {"Cc", "\"Doe, Jo\" <jo@work.example>, \"a,b\"@c.example",
       "jo@work.example|\"a,b\"@c.example"},
      {"From", "mira@home.example (Mira, at home)", "mira@home.example"},
      {"To", "team: a@x.example, b@y.example;, c@z.example", "a@x.example|b@y.example|c@z.example"},
      {"To", "undisclosed-recipients:;", ""},
      {"From", "=?UTF-8?Q?M=C3=A4kel=C3=A4=2C_Mira?= <mira@home.example>", "mira@home.example"},
      // A whole "Name <address>" encoded, as some mailers send it.
      {"To", "=?UTF-8?B?Sm8gPGpvQHdvcmsuZXhhbXBsZT4=?=", "jo@work.example"},
      {"Reply-To", "<a@b.example>", "a@b.example"},
      {"To", "", ""},
      {"To", "<unclosed@x.example", "unclosed@x.example"},
      {"Newsgroups", "comp.lang.c, comp.std.c ,de.test", "comp.lang.c|comp.std.c|de.test"},
      {"Followup-To", "poster", "poster"},
      {"Subject", "=?UTF-8?Q?Re:_K=C3=A4ytt=C3=A4j=C3=A4t?=", "Re: K\xc3\xa4ytt\xc3\xa4j\xc3\xa4t"},
      {"Subject", "a, b <c>", "a, b <c>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Joined(HeaderItems(Header{c.name, c.value})), c.items) << c.name << ": " << c.value;
  }
}

TEST(HeaderItemsTest, GroupsKeepTheirCaseAndAddressesDoNot) {
  // The header's own name is matched without regard to case, even for the kind whose items are
  // compared exactly.
  EXPECT_EQ(CaseOfHeader(KindOfHeader("NEWSGROUPS")), LetterCase::kExact);
  EXPECT_EQ(CaseOfHeader(KindOfHeader("cc")), LetterCase::kBlind);
  EXPECT_EQ(CaseOfHeader(KindOfHeader("X-Label")), LetterCase::kBlind);
}

}  // namespace
}  // namespace pelko::config
