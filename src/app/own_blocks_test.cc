/*
 * Checks the list of remembered blocks in memory, without files: the match at a reply's end, the
 * order and limit of the list, its text form and the rule read from the variable's value. Expected
 * entries are made with OwnBlockOf, so the tests depend on no particular hash value.
 */
#include "app/own_blocks.h"

#include <gtest/gtest.h>

namespace pelko::app {
namespace {

const std::string kBlock = "-- \nMira\nA phrase.\n";

// The expected number is the length of the matched block, so "-- \nOther\n" gives 10. The case
// with one byte changed keeps the length of kBlock, which leaves the digest alone to tell them
// apart. The four bytes of "-- \n" are fewer than either block has and match nothing.
TEST(OwnBlocksTest, AReplyEndsWithABlockOnlyByteForByte) {
  const std::vector<OwnBlock> blocks = {OwnBlockOf(kBlock), OwnBlockOf("-- \nOther\n")};
  const struct Case {
    const char* what;
    std::string tail;
    std::size_t found;
  } kCases[] = {
      {"the block after text", "Yes.\n" + kBlock, kBlock.size()},
      {"the block alone", kBlock, kBlock.size()},
      {"the other block", "Yes.\n-- \nOther\n", 10},
      {"text after the block", kBlock + "PS\n", 0},
      {"one byte changed", "Yes.\n-- \nMira\nA phrase!\n", 0},
      {"CR LF for LF", "Yes.\n-- \r\nMira\r\nA phrase.\r\n", 0},
      {"the separator without its blank", "Yes.\n--\nMira\nA phrase.\n", 0},
      {"a final line end lost", "Yes.\n-- \nMira\nA phrase.", 0},
      {"shorter than any block", "-- \n", 0},
      {"empty", "", 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(OwnBlockAtEnd(c.tail, blocks), c.found) << c.what;
  }
  EXPECT_EQ(OwnBlockAtEnd(kBlock, {}), 0u);
}

// A block that ends like a longer one (the cut line off, a last line alike):
// the longer one is cut whole.
TEST(OwnBlocksTest, TheLongestBlockThatMatchesCounts) {
  // The shorter block stands first, so the search must go on after its match. With "Anna" in place
  // of "Mira" the last 12 bytes differ and the 7 of "Phrase\n" remain.
  const std::vector<OwnBlock> blocks = {OwnBlockOf("Phrase\n"), OwnBlockOf("Mira\nPhrase\n")};
  EXPECT_EQ(OwnBlockAtEnd("Text\nMira\nPhrase\n", blocks), 12u);
  EXPECT_EQ(OwnBlockAtEnd("Text\nAnna\nPhrase\n", blocks), 7u);
  EXPECT_EQ(LongestOwnBlock(blocks), 12u);
}

TEST(OwnBlocksTest, TheNewestComesFirstOnceAndTheOldestGo) {
  std::vector<OwnBlock> blocks;
  RememberOwnBlock(blocks, "a\n");
  RememberOwnBlock(blocks, "b\n");
  // Saving "a\n" again must move it ahead of "b\n" without adding a third entry.
  RememberOwnBlock(blocks, "a\n");
  EXPECT_EQ(blocks, (std::vector<OwnBlock>{OwnBlockOf("a\n"), OwnBlockOf("b\n")}));
  RememberOwnBlock(blocks, "");
  RememberOwnBlock(blocks, std::string(kMaxOwnBlockBytes + 1, 'x'));
  EXPECT_EQ(blocks.size(), 2u) << "nothing, and what is no block, is not remembered";
  // The 256 new blocks, "0" to "255", fill the list exactly. They push out "a\n" and "b\n", and
  // "0" is left as the oldest.
  for (std::size_t i = 0; i < kOwnBlocksKept; ++i) RememberOwnBlock(blocks, std::to_string(i));
  ASSERT_EQ(blocks.size(), kOwnBlocksKept);
  EXPECT_EQ(blocks.front(), OwnBlockOf(std::to_string(kOwnBlocksKept - 1)));
  EXPECT_EQ(blocks.back(), OwnBlockOf("0"));
}

TEST(OwnBlocksTest, TheMemoryReadsBackAndAnythingElseIsNone) {
  std::vector<OwnBlock> blocks;
  RememberOwnBlock(blocks, kBlock);
  RememberOwnBlock(blocks, "x");
  const std::string text = FormatOwnBlocks(blocks);
  EXPECT_EQ(ParseOwnBlocks(text), blocks);
  EXPECT_EQ(text.substr(0, text.find('\n')), "pelko own blocks 1");
  // A format line with no blocks after it is a valid empty memory, though its result equals that
  // of a damaged one.
  EXPECT_EQ(ParseOwnBlocks(FormatOwnBlocks({})), std::vector<OwnBlock>());

  std::string too_many = "pelko own blocks 1\n";
  // The <= writes 257 lines, one more than is kept. They are all alike, which does not help, since
  // parsing counts lines and does not merge equal blocks.
  for (std::size_t i = 0; i <= kOwnBlocksKept; ++i) too_many += "1 1\n";
  // Each text breaks one rule of the parser. 18446744073709551616 is 2^64, one more than a 64-bit
  // digest can hold, and the text without its last byte lacks the final line end.
  const std::string damaged[] = {
      "",
      "pelko own blocks 2\n1 1\n",
      text.substr(0, text.size() - 1),
      "pelko own blocks 1\n1\n",
      "pelko own blocks 1\n0 5\n",
      "pelko own blocks 1\n-1 5\n",
      "pelko own blocks 1\n+1 5\n",
      "pelko own blocks 1\n1 5 \n",
      "pelko own blocks 1\n1 18446744073709551616\n",
      "pelko own blocks 1\n" + std::to_string(kMaxOwnBlockBytes + 1) + " 5\n",
      too_many,
  };
  for (const std::string& bad : damaged) {
    EXPECT_EQ(ParseOwnBlocks(bad), std::vector<OwnBlock>()) << bad;
  }
}

// The null pointer stands for an unset variable, as getenv returns it. "Replace" falls back to
// kAppend because case counts.
TEST(OwnBlocksTest, TheRuleComesFromTheVariablesValue) {
  EXPECT_EQ(OwnBlockRuleOf(nullptr), OwnBlockRule::kAppend);
  EXPECT_EQ(OwnBlockRuleOf(""), OwnBlockRule::kAppend);
  EXPECT_EQ(OwnBlockRuleOf("Replace"), OwnBlockRule::kAppend);
  EXPECT_EQ(OwnBlockRuleOf("replace"), OwnBlockRule::kReplace);
  EXPECT_EQ(OwnBlockRuleOf("required"), OwnBlockRule::kRequired);
}

}  // namespace
}  // namespace pelko::app
