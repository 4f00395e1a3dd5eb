/*
 * Checks how a line is told apart as blank, comment or phrase, and that the phrase is a view into
 * that line.
 */
#include "phrases/unicode_phrase_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace pelko::phrases {
namespace {

TEST(UnicodePhraseLinesTest, Kinds) {
  struct Case {
    std::string line;
    PhraseLineKind kind;
    std::string phrase;
  } cases[] = {
      {"", PhraseLineKind::kBlank, ""},
      {std::string(" \t\0\x1A", 4), PhraseLineKind::kBlank, ""},
      {";comment", PhraseLineKind::kComment, ""},
      {"   ; indented comment", PhraseLineKind::kComment, ""},
      {"a ; in the middle", PhraseLineKind::kPhrase, "a ; in the middle"},
      {"\t lead and trail  ", PhraseLineKind::kPhrase, "lead and trail  "},
      {"\xFF invalid first", PhraseLineKind::kPhrase, "\xFF invalid first"},
      {"\u00A0no-break space is no blank", PhraseLineKind::kPhrase,
       "\u00A0no-break space is no blank"},
  };
  // By reference, since the phrase views point into c.line. The cases pin the edges: control
  // bytes, even a zero, are blanks; a semicolon counts only as the first byte above 32; blanks at
  // the end stay; and bytes from 0x80 on begin a phrase.
  for (const Case& c : cases) {
    const UnicodePhraseLine line = ClassifyUnicodePhraseLine(c.line);
    EXPECT_EQ(line.kind, c.kind) << c.line;
    EXPECT_EQ(line.phrase, c.phrase) << c.line;
    if (c.kind == PhraseLineKind::kPhrase) {
      // A view into the line, so the list can keep the file's own bytes.
      EXPECT_EQ(line.phrase.data() + line.phrase.size(), c.line.data() + c.line.size());
    }
  }
}

}  // namespace
}  // namespace pelko::phrases
