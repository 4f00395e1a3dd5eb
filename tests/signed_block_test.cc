// The block the built pelko appends, byte for byte, for the main layouts:
// border on and off, the extended and the 7-bit set, formatting on and off.
// Each run signs at once (option A) on a fixture record, a two-line sig and a
// one-phrase list, so the block is fully determined.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_record.h"
#include "support/record_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using pelko::test_support::Outcome;
using pelko::test_support::RunPelko;
using pelko::test_support::TempDir;
namespace config = pelko::config;

// Distinct characters for every role, so a character in the wrong place shows.
constexpr char kExtendedSet[] = "|!]-=aTbcJd*";
constexpr char kSevenBitSet[] = "IDR_~<^>[v]#";

// The shared sample, 40 wide without inner lines to pad, with the tag-line
// and formatting on and the distinct sets above.
config::ConfigRecord FixtureRecord() {
  config::ConfigRecord record = pelko::test_support::SampleRecord("TAGS.TXT");
  record.Version.Assign("3.30");
  record.SigFile.Assign("SIG.TXT");
  record.TagLine.Assign("tl");
  for (int i = 0; i < 12; ++i) {
    record.BorderChars[i] = static_cast<uint8_t>(kExtendedSet[i]);
    record.BorderChars[12 + i] = static_cast<uint8_t>(kSevenBitSet[i]);
  }
  for (int c = 128; c < 256; ++c) record.SevenBitMap[c - 128] = '?';
  record.SevenBitMap[130 - 128] = 'e';  // é
  record.FormatOn = config::kFlagOn;
  record.TagLineOn = config::kFlagOn;
  record.BorderWidth = 40;
  record.BorderHeight = 0;
  record.PhraseNumber = 1;
  record.StatusColor = 0x70;
  return record;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 40u) << "fixture line of the wrong width: " << line;
    text += line + "\r\n";
  }
  return text;
}

std::string Pad(std::string text) {
  text.resize(40, ' ');
  return text;
}

struct Case {
  const char* what;
  bool border;
  uint8_t CharSet;
  bool format;
  std::string phrase;
  std::vector<std::string> block;
};

TEST(SignedBlockTest, AppendsTheBlockByteForByte) {
  const std::string tag_line = Pad("* Pelko 3.30 * tl");
  const Case cases[] = {
      {"border on, extended set",
       true,
       0,
       true,
       "Hello brave new world",
       {"a-----------T--------------------------b", "| Ann       ! Hello brave new world    ]",
        "| Bob Smith !                          ]", "c===========J==========================d",
        tag_line}},
      {"border off: the divider opens the phrase row, no tag-line",
       false,
       0,
       true,
       "Hello brave new world",
       {Pad("Ann       ! Hello brave new world"), Pad("Bob Smith !")}},
      {"7-bit set: its border, its mark and the phrase's é replaced",
       true,
       12,
       true,
       "Caf\x82 ok",
       {"<___________^__________________________>", "I Ann       D Cafe ok                  R",
        "I Bob Smith D                          R", "[~~~~~~~~~~~v~~~~~~~~~~~~~~~~~~~~~~~~~~]",
        Pad("# Pelko 3.30 # tl")}},
      {"formatting on: a tilde and 1 open a centred row",
       true,
       0,
       true,
       "one ~1two",
       {"a-----------T--------------------------b", "| Ann       ! one                      ]",
        "| Bob Smith !           two            ]", "c===========J==========================d",
        tag_line}},
      {"formatting off: the codes are removed and the words flow on",
       true,
       0,
       false,
       "one ~1two ^^x",
       {"a-----------T--------------------------b", "| Ann       ! one two x                ]",
        "| Bob Smith !                          ]", "c===========J==========================d",
        tag_line}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    config::ConfigRecord record = FixtureRecord();
    record.BorderOn = c.border ? config::kFlagOn : config::kFlagOff;
    record.CharSet = c.CharSet;
    record.FormatOn = c.format ? config::kFlagOn : config::kFlagOff;
    dir.Write("PELKO.PKO", pelko::test_support::RecordText(record));
    dir.Write("SIG.TXT", "Ann\r\nBob Smith\r\n");
    dir.Write("TAGS.TXT", "; one phrase\r\n" + c.phrase + "\r\n");
    dir.Write("reply.txt", "> quoted\r\n");

    Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "A"});
    ASSERT_TRUE(run.exited) << c.what;
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_EQ(dir.Read("reply.txt"), "> quoted\r\n--\r\n" + Lines(c.block)) << c.what;
  }
}

// Without a border, a tag-phrase file with no phrase signs the block as a
// phrase of only blanks does: the divider on the sig's rows, and one blank
// line for an empty sig.
TEST(SignedBlockTest, UnborderedWithoutAPhraseSignsAsABlankPhrase) {
  struct NoPhraseCase {
    const char* what;
    std::string sig;
    std::string tags;
    uint16_t phrase_number;
    std::vector<std::string> block;
  };
  const std::vector<std::string> two_lines = {Pad("Ann       !"), Pad("Bob Smith !")};
  const NoPhraseCase cases[] = {
      {"no phrase, two sig lines", "Ann\r\nBob Smith\r\n", "; none\r\n", 1, two_lines},
      {"phrase of blanks, two sig lines", "Ann\r\nBob Smith\r\n", "   \r\n", 1, two_lines},
      {"no phrase, empty sig", "", "; none\r\n", 3, {Pad("")}},
      {"phrase of blanks, empty sig", "", "   \r\n", 1, {Pad("")}},
  };
  for (const NoPhraseCase& c : cases) {
    TempDir dir;
    config::ConfigRecord record = FixtureRecord();
    record.BorderOn = config::kFlagOff;
    record.PhraseNumber = c.phrase_number;
    dir.Write("PELKO.PKO", pelko::test_support::RecordText(record));
    dir.Write("SIG.TXT", c.sig);
    dir.Write("TAGS.TXT", c.tags);
    dir.Write("reply.txt", "> quoted\r\n");

    Outcome run = RunPelko(dir, {"reply.txt", "PELKO.PKO", "A"});
    ASSERT_TRUE(run.exited) << c.what;
    EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
    EXPECT_EQ(dir.Read("reply.txt"), "> quoted\r\n--\r\n" + Lines(c.block)) << c.what;
  }
}

}  // namespace
