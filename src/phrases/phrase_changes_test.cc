/*
 * Pins down the exact bytes ApplyPhraseChanges gives for a table of small files, in PC mode since
 * the call passes no mode. Whole files are compared, so bytes that must stay as they are get
 * checked along with the changed ones.
 */
#include "phrases/phrase_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelko::phrases {
namespace {

// The edits and added phrases are views, so their text must outlive the case: literals do, and so
// does the named string loaded_long.
struct ApplyCase {
  std::string name;
  std::string file;
  std::vector<PhraseEdit> edits;
  std::vector<std::string_view> added;
  std::string expected;
};

TEST(ApplyPhraseChangesTest, ChangesLandInTheFileAsItIs) {
  // 300 bytes: the phrase is the 255 a's, and the 45 b's become a line of their own once an edit
  // replaces it.
  const std::string long_line = std::string(255, 'a') + std::string(45, 'b');
  const std::string loaded_long(255, 'a');
  // In PC mode a line feed alone ends no line, which is why "a LF b LF" gets a CR LF before the
  // added c.
  const std::vector<ApplyCase> cases = {
      {"no change, odd bytes", "; c\r\n\r\n  one\n\x1A\x01", {}, {}, "; c\r\n\r\n  one\n\x1A\x01"},
      {"empty file", "", {}, {"new"}, "new\r\n"},
      {"comments and blanks kept",
       "; first\r\n\r\n  one\r\n;two\r\ntwo\r\n",
       {{"two", "deux"}},
       {"three"},
       "; first\r\n\r\n  one\r\n;two\r\ndeux\r\nthree\r\n"},
      {"edit in place keeps leading blanks", "\t one\r\n", {{"one", "uno"}}, {}, "\t uno\r\n"},
      {"line end added first", "one\r\ntwo", {}, {"three"}, "one\r\ntwo\r\nthree\r\n"},
      {"the file's own lone CR", "one\rtwo\r", {}, {"three"}, "one\rtwo\rthree\r"},
      {"LF-only file is one line", "a\nb\n", {}, {"c"}, "a\nb\n\r\nc\r\n"},
      {"long line holds its first 255",
       long_line + "\r\nx\r\n",
       {{loaded_long, "short"}},
       {},
       "short\r\n" + std::string(45, 'b') + "\r\nx\r\n"},
      {"long line untouched", long_line + "\r\nx\r\n", {}, {"y"}, long_line + "\r\nx\r\ny\r\n"},
      {"edited text gone: appended", "one\r\n", {{"gone", "back"}}, {}, "one\r\nback\r\n"},
      {"duplicates: one line each",
       "x\r\nx\r\nx\r\n",
       {{"x", "1"}, {"x", "2"}},
       {},
       "1\r\n2\r\nx\r\n"},
      {"a replaced line is not matched again",
       "x\r\ny\r\n",
       {{"x", "y"}, {"y", "z"}},
       {},
       "y\r\nz\r\n"},
      {"a comment never holds a phrase", ";x\r\n", {{";x", "y"}}, {}, ";x\r\ny\r\n"},
      {"added before a byte 26", "one\r\n\x1Atail\r\n", {}, {"two"}, "one\r\ntwo\r\n\x1Atail\r\n"},
      {"nothing after byte 26 is matched", "\x1Ax\r\n", {{"x", "y"}}, {}, "y\r\n\x1Ax\r\n"},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplyPhraseChanges(c.file, c.edits, c.added), c.expected);
  }
}

}  // namespace
}  // namespace pelko::phrases
