/*
 * Runs DecodeEncodedWords over a table of header texts, from plain text through Q and B encoding
 * in several charsets to malformed words. The texts that cannot be decoded expect their own input
 * back, unchanged.
 */
#include "config/encoded_words.h"

#include <gtest/gtest.h>

namespace pelko::config {
namespace {

TEST(EncodedWordsTest, DecodesAsAMailReaderShowsThem) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // Results are UTF-8 whatever the word's charset: byte A4 in ISO-8859-15 is the euro sign,
  // expected here as E2 82 AC. A \x escape takes every hex digit after it, so expected text that
  // goes on with one needs a split literal.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"=?UTF-8?Q?Mira_M=C3=A4kel=C3=A4?= <mira@home.example>",
       "Mira M\xc3\xa4kel\xc3\xa4 <mira@home.example>"},
      {"=?utf-8?q?Mira?=", "Mira"},
      {"=?UTF-8?B?TcOka2Vsw6Q=?=", "M\xc3\xa4kel\xc3\xa4"},
      {"=?UTF-8?b?TcOka2Vsw6Q?=", "M\xc3\xa4kel\xc3\xa4"},  // padding left out
      {"=?ISO-8859-1?Q?M=E4kel=E4?=", "M\xc3\xa4kel\xc3\xa4"},
      {"=?iso-8859-15?Q?=A4?=", "\xe2\x82\xac"},
      {"=?UTF-8*fi?Q?M=C3=A4?=", "M\xc3\xa4"},
      // Blanks between encoded words belong to neither; others stay.
      {"=?UTF-8?Q?Re:_K?= =?UTF-8?Q?=C3=A4?=  =?UTF-8?Q?ytt?=", "Re: K\xc3\xa4ytt"},
      {"Re: =?UTF-8?Q?K=C3=A4?= list", "Re: K\xc3\xa4 list"},
      // What cannot be decoded stays as it stands.
      {"=?KOI8-R?Q?=F0?=", "=?KOI8-R?Q?=F0?="},
      {"=?UTF-8?Q?bad=G1?=", "=?UTF-8?Q?bad=G1?="},
      {"=?UTF-8?Q?cut=C?=", "=?UTF-8?Q?cut=C?="},
      {"=?UTF-8?B?T$==?=", "=?UTF-8?B?T$==?="},
      {"=?UTF-8?B?T?=", "=?UTF-8?B?T?="},
      {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
      {"=?UTF-8?Q?no end", "=?UTF-8?Q?no end"},
      {"=?UTF-8?Q?two words?=", "=?UTF-8?Q?two words?="},
      {"=?", "=?"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeEncodedWords(c.text), c.shown) << "text '" << c.text << "'";
  }
}

}  // namespace
}  // namespace pelko::config
