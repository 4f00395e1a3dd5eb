/*
 * Checks what phrase a single line of a reply yields, and which phrases a whole reply offers, in
 * PC and Unicode mode. The single-line tests pass literals straight to QuotedPhrase. The others
 * write a reply into a temporary directory and read it back through ReadQuotedLines, so that
 * finding the file, splitting its tail into lines, skipping signatures and dropping duplicates are
 * tested together. Expected lists run from the reply's last line to its first.
 */
#include "editor/quoted_lines.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/strings.h"
#include "support/temp_dir.h"

namespace pelko::editor {
namespace {

using config::TextMode;
using Lines = std::vector<std::string>;
using test_support::Repeat;

TEST(QuotedPhraseTest, QuoteAndTagLineMarksComeOff) {
  struct Case {
    TextMode mode;
    std::string line;
    std::string phrase;
  };
  // Mark skipping stops at the first other character. In "> .... Four dots" three dots go as the
  // tag-line mark and the fourth stays; "> .. Two dots" has no third dot, so both stay; in "> 2 >
  // 1" the "2" ends the quote marks, which keeps the later ">" as text.
  const Case cases[] = {
      {TextMode::kPc, "> Hello there", "Hello there"},
      {TextMode::kPc, ">Hello", "Hello"},
      {TextMode::kPc, ">> Nested", "Nested"},
      {TextMode::kPc, "> > > Deeper", "Deeper"},
      {TextMode::kPc, "   >  Indented   ", "Indented"},
      {TextMode::kPc, "> ... Never trust a computer", "Never trust a computer"},
      {TextMode::kPc, ">>...Joined", "Joined"},
      {TextMode::kPc, "> * Starred", "Starred"},
      {TextMode::kPc, "> ** Two stars", "* Two stars"},  // one mark only
      {TextMode::kPc, "> .... Four dots", ". Four dots"},
      {TextMode::kPc, "> .. Two dots", ".. Two dots"},
      {TextMode::kPc, "> 2 > 1, and... so on", "2 > 1, and... so on"},
      {TextMode::kPc, "\t>\tTabbed\ttext\t", "Tabbed text"},
      {TextMode::kPc, "> bell\x07 and\x1A end", "bell and end"},
      {TextMode::kPc, "> caf\x82 \xB0\xDB", "caf\x82 \xB0\xDB"},
      {TextMode::kPc, "> " + std::string(300, 'x'), std::string(255, 'x')},
      // The cut leaves a blank at the end, which goes too.
      {TextMode::kPc, "> " + std::string(254, 'x') + " yz", std::string(254, 'x')},
      {TextMode::kUnicode, "> ... Zażółć gęślą jaźń", "Zażółć gęślą jaźń"},
      {TextMode::kUnicode, "> > Привет, мир  ", "Привет, мир"},
      {TextMode::kUnicode, "> * 日本語", "日本語"},
      {TextMode::kUnicode, "> cafe\xCC\x81", "caf\xC3\xA9"},
      {TextMode::kUnicode, "> caf\x82", "café"},
      {TextMode::kUnicode, "> " + Repeat("ł", 300), Repeat("ł", 255)},
      // Every code point of a long cluster, and of one the C library has no
      // width for, is adopted.
      {TextMode::kUnicode, "> Fam \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 x",
       "Fam \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 x"},
      {TextMode::kUnicode, "> \U0001F44D\U0001F3FD \u4DC0 \U0001FA75 \u0915\u093F",
       "\U0001F44D\U0001F3FD \u4DC0 \U0001FA75 \u0915\u093F"},
      // A glyph of two characters that would pass the 255th is left out whole.
      {TextMode::kUnicode, "> " + std::string(254, 'a') + "x\xCC\x81", std::string(254, 'a')},
      {TextMode::kUnicode, "> " + std::string(253, 'a') + "x\xCC\x81",
       std::string(253, 'a') + "x\xCC\x81"},
      // Not quoted, or nothing left.
      {TextMode::kPc, "Hello > there", ""},
      {TextMode::kPc, "", ""},
      {TextMode::kPc, ">", ""},
      {TextMode::kPc, "> > ", ""},
      {TextMode::kPc, "> ...", ""},
      {TextMode::kPc, ">\t*\t", ""},
      {TextMode::kUnicode, "\xE2\x80\xBA not a quote mark", ""},
      {TextMode::kUnicode, "> \x07", ""},
  };
  for (const Case& c : cases) {
    // All cases share one expectation, so a failure has to name the line it came from.
    SCOPED_TRACE("line: \"" + c.line + "\"");
    EXPECT_EQ(QuotedPhrase(c.line, c.mode), c.phrase);
  }
}

TEST(QuotedPhraseTest, PcModeKeepsEveryByteAboveTheControls) {
  std::string bytes;
  // Starts after the blank (0x20), which would be skipped along with the quote marks. The leading
  // "!" ends the marks, so the ">", "*" and "." further on count as text. The 223 bytes stay below
  // the cut at 255.
  for (int c = 0x21; c <= 0xFF; ++c) bytes += static_cast<char>(c);
  // Each byte becomes a glyph and is turned back into CP437, so one that did not survive the round
  // trip would show here as "?" or as another byte.
  EXPECT_EQ(QuotedPhrase("> " + bytes, TextMode::kPc), bytes);
}

class ReadQuotedLinesTest : public ::testing::Test {
 protected:
  // Each call writes the same name and reads it at once, so a test can check several replies in
  // turn.
  Lines Read(std::string_view bytes, TextMode mode = TextMode::kPc) {
    return ReadQuotedLines(platform::FilePath(dir.Write("REPLY.TXT", bytes)), mode);
  }
  pelko::test_support::TempDir dir;
};

TEST_F(ReadQuotedLinesTest, TheLastLineFirstEachOnlyOnce) {
  const std::string reply =
      "Alice wrote:\r\n"
      "> Never trust a computer you can't lift\r\n"
      ">> ... First tag-line\r\n"
      "> \r\n"
      "I agree.\r\n"
      "> > * Starred line\r\n"
      "> NEVER  trust a computer you can't lift\r\n"
      "> * \r\n"
      "-- \r\n";
  // Going backwards, "> * " has nothing left after its mark and the "NEVER" line is met before the
  // "Never" one. Their duplicate keys are equal despite the case and the doubled blank, so the
  // earlier line is dropped.
  EXPECT_EQ(Read(reply),
            (Lines{"NEVER  trust a computer you can't lift", "Starred line", "First tag-line"}));
}

// The quoted sender's signature: from its separator to the end of the
// passage quoted as deep.
TEST_F(ReadQuotedLinesTest, AQuotedSignatureIsNotOffered) {
  // A signature ends at the first line quoted less deeply than its separator. In "quoted twice"
  // the separator has depth 2, so Bob is hidden and "New words" at depth 1 is offered again. The
  // empty line in "a passage after the signature" has depth 0, which lets the next line through
  // although it is as deep as the separator.
  const struct Case {
    const char* what;
    std::string reply;
    Lines offered;
  } kCases[] = {
      {"after the quote", "> Lunch?\n> -- \n> Ann Example\n> ann@example.org\nYes.\n", {"Lunch?"}},
      {"without the blank, with CR LF", "> Lunch?\r\n> --\r\n> Ann\r\n", {"Lunch?"}},
      {"quoted twice", ">> Old words\n>> -- \n>> Bob\n> New words\n", {"New words", "Old words"}},
      {"deeper lines stay out", "> Top\n> -- \n>> Deeper\n> Ann\n", {"Top"}},
      {"a passage after the signature", "> -- \n> Ann\n\n> Later quote\n", {"Later quote"}},
      {"blanks among the marks", "> > Text\n > >  --  \n> > Bob\n", {"Text"}},
      {"dashes in a phrase",
       "> -- not a separator\n> --x\n> ---\n",
       {"---", "--x", "-- not a separator"}},
      {"an unquoted separator", "> Quote\n-- \nMira\n", {"Quote"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (TextMode mode : {TextMode::kPc, TextMode::kUnicode}) {
      EXPECT_EQ(Read(c.reply, mode), c.offered);
    }
  }
}

TEST_F(ReadQuotedLinesTest, EveryLineEndInBothModes) {
  // "four" has no line end, so it is delivered only when the stream is finished after the last
  // bytes.
  const std::string reply = "> one\r\n> two\n> three\r> four";
  for (TextMode mode : {TextMode::kPc, TextMode::kUnicode}) {
    EXPECT_EQ(Read(reply, mode), (Lines{"four", "three", "two", "one"}));
  }
  EXPECT_EQ(Read("> one\r\n> two\r\n"), (Lines{"two", "one"}));
  // A CR that ends a block of the read and the LF in the next are one line end.
  const std::string split = "> before\n" + std::string(4096 - 10, 'x') + "\r\n> after\r\n";
  // Guards the arithmetic above: "> before\n" takes 9 bytes and the filler 4086, which puts the CR
  // at index 4095 and the LF at 4096.
  ASSERT_EQ(split[4095], '\r');
  EXPECT_EQ(Read(split), (Lines{"after", "before"}));
}

TEST_F(ReadQuotedLinesTest, UnicodeModeReadsUtf8) {
  // The reply opens with a UTF-8 byte order mark. It has to be gone before the line is examined,
  // or the ">" would not come first and the line would not count as quoted.
  EXPECT_EQ(Read("\xEF\xBB\xBF> ... Zażółć\n> caf\x82\n", TextMode::kUnicode),
            (Lines{"café", "Zażółć"}));
  // PC mode takes the same bytes as CP437.
  EXPECT_EQ(Read("> caf\x82\n> \xC5\x82\n"), (Lines{"\xC5\x82", "caf\x82"}));
}

TEST_F(ReadQuotedLinesTest, OnlyTheLastTwoHundredLinesCount) {
  std::string reply;
  for (int i = 1; i <= 300; ++i) reply += "> line " + std::to_string(i) + "\r\n";
  const Lines lines = Read(reply);
  // Stops the test on a wrong count, as front() and back() are undefined on an empty list.
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.front(), "line 300");
  EXPECT_EQ(lines.back(), "line 101");
  // Lone CRs make more lines than line feeds tell: still the last 200.
  std::string mac;
  // Odd lines end in CR and even ones in LF, so 300 lines hold only 150 line feeds, fewer than the
  // 200 lines wanted.
  for (int i = 1; i <= 300; ++i) mac += "> line " + std::to_string(i) + (i % 2 ? "\r" : "\n");
  const Lines mac_lines = Read(mac);
  ASSERT_EQ(mac_lines.size(), 200u);
  EXPECT_EQ(mac_lines.front(), "line 300");
  EXPECT_EQ(mac_lines.back(), "line 101");
  // A quoted line before them is not offered.
  EXPECT_EQ(Read("> early\r\n" + Repeat("text\r\n", 200)), Lines{});
}

// Holes read as zeros, which a line drops: one zero stands for each, so a
// hole of gigabytes costs nothing.
TEST_F(ReadQuotedLinesTest, HolesOfASparseReplyOfferWhatZerosWould) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    Lines expected;
  };
  const off_t kHole = off_t{8} << 20;
  // The zeros drop out of a line, so in the third case the text on both sides of the hole joins
  // into "start end".
  const Case cases[] = {
      {"quotes before a hole to the end", "> first\r\n> second\r\n", "", {"second", "first"}},
      {"quotes each side", "> before\n", "\n> after\n", {"after", "before"}},
      {"a hole inside a quoted line", "> start", " end\r\n> next\r\n", {"next", "start end"}},
      {"a hole at the start", "", "\n> only\n", {"only"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("SPARSE.TXT", c.before);
    // Growing a file with truncate adds bytes that read as zeros without writing them, here 8 MiB
    // behind the first part.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.before.size()) + kHole), 0);
    // Append mode keeps the hole and writes behind it; "w" would empty the file first.
    std::FILE* out = std::fopen(path.c_str(), "ab");
    ASSERT_NE(out, nullptr);
    std::fwrite(c.after.data(), 1, c.after.size(), out);
    // Closing flushes the buffered bytes, which must be in the file before it is read below.
    std::fclose(out);
    for (TextMode mode : {TextMode::kPc, TextMode::kUnicode}) {
      EXPECT_EQ(ReadQuotedLines(platform::FilePath(path), mode), c.expected);
    }
  }
}

TEST_F(ReadQuotedLinesTest, NoQuotedLineOrNoReplyOffersNone) {
  EXPECT_EQ(Read(""), Lines{});
  EXPECT_EQ(Read("Just text.\r\nNo quotes > here.\r\n"), Lines{});
  EXPECT_EQ(ReadQuotedLines(platform::FilePath(dir.Path("MISSING.TXT")), TextMode::kPc), Lines{});
  EXPECT_EQ(ReadQuotedLines(platform::FilePath(dir.path().string()), TextMode::kPc), Lines{})
      << "a directory";
  const std::string fifo = dir.Path("FIFO");
  // The owner may read the FIFO, so permissions are not what turns it away. It has no writer, and
  // a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadQuotedLines(platform::FilePath(fifo), TextMode::kUnicode), Lines{})
      << "never waits on a FIFO";
}

TEST_F(ReadQuotedLinesTest, TheNameIsFoundWithoutRegardToCase) {
  // Written in lower case and asked for in upper case, so on a case-sensitive file system only the
  // lookup in ResolveName can find it.
  dir.Write("reply.txt", "> found\r\n");
  EXPECT_EQ(ReadQuotedLines(platform::FilePath(dir.Path("REPLY.TXT")), TextMode::kPc),
            Lines{"found"});
}

}  // namespace
}  // namespace pelko::editor
