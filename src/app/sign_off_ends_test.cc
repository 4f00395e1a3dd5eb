/*
 * Checks the choice of line ends and cut line as plain functions of their arguments, with no file
 * involved. A table row gives a mode, a reply tail and the two strings expected for it; a mismatch
 * is reported with that mode and tail.
 */
#include "app/sign_off_ends.h"

#include <gtest/gtest.h>

#include <string>

namespace pelko::app {
namespace {

using config::TextMode;

// The Unicode tails "\r\n" and "\n\n" differ only in the byte before the last, and that byte alone
// moves the block from CR LF to LF.
TEST(SignOffEndsTest, MendAndLineEnds) {
  struct Case {
    TextMode mode;
    std::string reply_end;
    std::string mend;
    std::string line_end;
  } cases[] = {
      {TextMode::kPc, "", "", "\r\n"},
      {TextMode::kPc, "x", "\r\n", "\r\n"},
      {TextMode::kPc, "x\n", "", "\r\n"},
      {TextMode::kPc, "x\r", "", "\r\n"},
      {TextMode::kPc, "\r\n", "", "\r\n"},
      {TextMode::kPc, "\x1A", "\r\n", "\r\n"},
      {TextMode::kUnicode, "", "", "\n"},
      {TextMode::kUnicode, "x", "\n", "\n"},
      {TextMode::kUnicode, "x\n", "", "\n"},
      {TextMode::kUnicode, "\r\n", "", "\r\n"},
      {TextMode::kUnicode, "\n", "", "\n"},
      {TextMode::kUnicode, "\n\n", "", "\n"},
      // A last CR gets the LF that makes it CR LF, and the block follows it.
      {TextMode::kUnicode, "x\r", "\n", "\r\n"},
      {TextMode::kUnicode, "\n\r", "\n", "\r\n"},
  };
  for (const Case& c : cases) {
    const SignOffEnds ends = ChooseSignOffEnds(c.mode, c.reply_end);
    const char* mode = c.mode == TextMode::kPc ? "PC " : "Unicode ";
    EXPECT_EQ(ends.mend, c.mend) << mode << c.reply_end;
    EXPECT_EQ(ends.line_end, c.line_end) << mode << c.reply_end;
  }
}

TEST(SignOffEndsTest, CutLine) {
  EXPECT_EQ(CutLine(TextMode::kPc), "--");
  EXPECT_EQ(CutLine(TextMode::kUnicode), "-- ");
}

}  // namespace
}  // namespace pelko::app
