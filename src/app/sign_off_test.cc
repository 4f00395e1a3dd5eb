/*
 * Checks the sign-off by whole files: a reply is written to a temporary directory, a block is
 * appended, and the bytes read back are compared with the expected text. The local helper
 * AppendSigBlock turns plain strings into glyph rows and passes them to app::AppendSigBlock, so
 * the cases can be written as literals. PC mode covers the end-of-file mark and CR LF lines;
 * Unicode mode covers UTF-8, trimmed blanks and line ends taken from the reply. The failure cases
 * demand that the reply keeps its old bytes, and they sign through RunInChild, because a lowered
 * file-size limit stays with the process that set it.
 */
#include "app/sign_off.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "base/glyph_string.h"
#include "base/glyph_text.h"
#include "support/in_child.h"
#include "support/temp_dir.h"

namespace pelko::app {
namespace {

using pelko::test_support::TempDir;
namespace fs = std::filesystem;

using config::TextMode;
using Row = GlyphString<255>;

const std::vector<std::string> kBlock = {"+----+", "| hi |", "+----+"};
// What kBlock becomes in PC mode without a cut line: each line followed by CR LF, 24 bytes in all.
// The PC-mode expectations are built on it, so the two constants must change together.
const std::string kBlockText = "+----+\r\n| hi |\r\n+----+\r\n";

// Signs with lines given as CP437 bytes (PC mode) or UTF-8 (Unicode mode).
Status AppendSigBlock(const std::string& reply, bool cut_line,
                      const std::vector<std::string>& lines, TextMode mode = TextMode::kPc,
                      const std::vector<OwnBlock>& own = {}, std::string* written = nullptr) {
  // The rows own the glyphs and the spans made below only point at them. All rows are therefore
  // built first: a push_back after a view was taken could move the row away from under it.
  std::vector<Row> rows;
  for (const std::string& line : lines) {
    rows.push_back(mode == TextMode::kPc ? Row::FromCp437(line) : Row(SplitGlyphs(line)));
  }
  std::vector<std::span<const Glyph>> views;
  for (const Row& row : rows) views.push_back(row.view());
  // The qualified name reaches the function under test; the helper in this unnamed namespace has
  // the same name.
  return app::AppendSigBlock(platform::FilePath(reply), mode, cut_line, views, own, written);
}

// The mark counts only within the last 128 bytes. With 127 bytes after it, byte 26 is the 128th
// from the end and is cut with all that follows; with 128 after it, it is the 129th and stays as
// text. When the window holds several marks the first one decides, so "junk" goes along with
// "more".
TEST(AppendSigBlockTest, EndOfFileMarkRule) {
  // Long enough to push the first mark out of the window: 200 + 1 + 4 = 205 bytes follow it, so
  // only the second mark cuts.
  const std::string before_window(200, 'a');
  struct Case {
    const char* what;
    std::string reply;
    std::string kept;  // what stays in front of the block
    std::string mend = "";
  };
  // The runs of b are joined on as separate strings, since b is a hex digit and would become part
  // of the escape if written straight after \x1A.
  const Case cases[] = {
      {"no mark", "Hello\r\n", "Hello\r\n"},
      {"empty file", "", ""},
      {"mark at the end", "Hello\r\n\x1A", "Hello\r\n"},
      {"mark followed by bytes", "Hello\r\n\x1Ajunk\x1Amore", "Hello\r\n"},
      {"mark alone", "\x1A", ""},
      {"mark 128 bytes from the end", "x\x1A" + std::string(127, 'b'), "x", "\r\n"},
      {"mark 129 bytes from the end", "x\x1A" + std::string(128, 'b'),
       "x\x1A" + std::string(128, 'b'), "\r\n"},
      {"marks before and inside the last 128 bytes", "\x1A" + before_window + "\x1A" + "tail",
       "\x1A" + before_window, "\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("reply.txt", c.reply);
    Status status = AppendSigBlock(dir.Path("reply.txt"), false, kBlock);
    ASSERT_TRUE(status.ok()) << c.what << ": " << status.message();
    EXPECT_EQ(dir.Read("reply.txt"), c.kept + c.mend + kBlockText) << c.what;
  }
}

// In PC mode a lone LF or a lone CR already counts as a line end and is left as it is; only
// another last byte brings CR LF. What counts is the end after the cut, so "last words\x1A" is
// mended and "\x1Ajunk", which leaves nothing, is not.
TEST(AppendSigBlockTest, AReplyWithoutAFinalLineEndGetsOne) {
  struct Case {
    const char* what;
    std::string reply;
    std::string before_block;  // the reply as the block follows it
  };
  // In the last case the file has 300 + 1 + 127 = 428 bytes and the mark is the first byte of the
  // 128-byte window. The y that decides about the mend lies just outside it, so looking at the
  // window alone would not be enough.
  const Case cases[] = {
      {"no line end", "last words", "last words\r\n"},
      {"one character", "x", "x\r\n"},
      {"CR LF", "last words\r\n", "last words\r\n"},
      {"LF", "last words\n", "last words\n"},
      {"CR", "last words\r", "last words\r"},
      {"no line end before the mark", "last words\x1A", "last words\r\n"},
      {"a line end before the mark", "last words\r\n\x1Ajunk", "last words\r\n"},
      {"nothing before the mark", "\x1Ajunk", ""},
      {"empty", "", ""},
      {"the byte before the mark out of the last 128",
       std::string(300, 'y') + "\x1A" + std::string(127, 'b'), std::string(300, 'y') + "\r\n"},
  };
  for (const Case& c : cases) {
    // Both settings must give the same mend, which goes in front of the cut line when there is one
    // and otherwise in front of the first block line.
    for (bool cut_line : {false, true}) {
      TempDir dir;
      dir.Write("reply.txt", c.reply);
      ASSERT_TRUE(AppendSigBlock(dir.Path("reply.txt"), cut_line, kBlock).ok()) << c.what;
      EXPECT_EQ(dir.Read("reply.txt"), c.before_block + (cut_line ? "--\r\n" : "") + kBlockText)
          << c.what << (cut_line ? ", cut line" : "");
    }
  }
}

// PC mode does not take its line ends from the reply: after "text\n" the cut line and the block
// still end with CR LF, and the LF already there is not changed.
TEST(AppendSigBlockTest, CutLineAndLineEnds) {
  TempDir dir;
  dir.Write("on.txt", "text\n");
  dir.Write("off.txt", "text\n");
  ASSERT_TRUE(AppendSigBlock(dir.Path("on.txt"), true, kBlock).ok());
  ASSERT_TRUE(AppendSigBlock(dir.Path("off.txt"), false, kBlock).ok());
  EXPECT_EQ(dir.Read("on.txt"), "text\n--\r\n" + kBlockText);
  EXPECT_EQ(dir.Read("off.txt"), "text\n" + kBlockText);

  // With no lines and an empty reply the cut line is still written, and no mend comes before it.
  dir.Write("empty.txt", "");
  ASSERT_TRUE(AppendSigBlock(dir.Path("empty.txt"), true, {}).ok());
  EXPECT_EQ(dir.Read("empty.txt"), "--\r\n");
}

// The output is 4 + 40 * 257 = 10284 bytes, from lines of 255 characters, the capacity of a Row.
// The letter changes from line to line, so a line lost, repeated or out of order shows in the
// comparison.
TEST(AppendSigBlockTest, LinesGoOutInFullAcrossBufferBoundaries) {
  TempDir dir;
  dir.Write("reply.txt", "");
  std::vector<std::string> lines;
  std::string expected = "--\r\n";
  for (int i = 0; i < 40; ++i) {
    std::string line(255, static_cast<char>('A' + i % 26));
    line.back() = ' ';  // trailing blanks are kept
    lines.push_back(line);
    expected += line + "\r\n";
  }
  ASSERT_TRUE(AppendSigBlock(dir.Path("reply.txt"), true, lines).ok());
  EXPECT_EQ(dir.Read("reply.txt"), expected);
}

// Unlike PC mode, this mode drops trailing blanks: a line of two blanks goes out as an empty line.
// Only the last line end of the reply chooses between LF and CR LF, whatever the earlier lines
// use.
TEST(AppendSigBlockTest, UnicodeModeWritesUtf8WithTheRepliesLineEnds) {
  const std::vector<std::string> block = {"\u250C\u2500\u2510  ", "\u2502\u65E5\u2502", "  ",
                                          "Zo\u00EB \U0001F642 "};
  struct Case {
    const char* what;
    std::string reply;
    std::string expected;  // the whole file after the sign-off
  };
  const std::string lf_block =
      "-- \n\u250C\u2500\u2510\n\u2502\u65E5\u2502\n\nZo\u00EB \U0001F642\n";
  const std::string crlf_block =
      "-- \r\n\u250C\u2500\u2510\r\n\u2502\u65E5\u2502\r\n\r\nZo\u00EB \U0001F642\r\n";
  // A last CR is completed to CR LF and the block then follows with CR LF. In "words\r\n\x1Ajunk"
  // the last byte is k, so the mend and the block use LF although a CR LF stands earlier.
  const Case cases[] = {
      {"LF", "words\n", "words\n" + lf_block},
      {"CR LF", "a\nwords\r\n", "a\nwords\r\n" + crlf_block},
      {"last line end LF after CR LF", "a\r\nwords\n", "a\r\nwords\n" + lf_block},
      {"no line end", "words", "words\n" + lf_block},
      {"a lone CR gets its LF", "words\r", "words\r\n" + crlf_block},
      {"empty", "", lf_block},
      // Byte 26 is text: nothing is cut, the block goes after the last byte.
      {"byte 26 after CR LF", "words\r\n\x1Ajunk", "words\r\n\x1Ajunk\n" + lf_block},
      {"byte 26 after the last words", "words\x1A", "words\x1A\n" + lf_block},
      {"byte 26 inside the last line", "one\x1Atwo\r\n", "one\x1Atwo\r\n" + crlf_block},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("reply.txt", c.reply);
    ASSERT_TRUE(AppendSigBlock(dir.Path("reply.txt"), true, block, TextMode::kUnicode).ok())
        << c.what;
    EXPECT_EQ(dir.Read("reply.txt"), c.expected) << c.what;
  }
}

// The error number and the message with the path both have to come through. A missing parent
// directory must not be created on the way.
TEST(AppendSigBlockTest, AReplyThatCannotBeOpenedSaysWhy) {
  TempDir dir;
  Status missing = AppendSigBlock(dir.Path("nowhere/reply.txt"), true, kBlock);
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_EQ(missing.message(), dir.Path("nowhere/reply.txt") + ": No such file or directory");
  EXPECT_FALSE(fs::exists(dir.Path("nowhere")));

  fs::create_directory(dir.Path("folder"));
  Status folder = AppendSigBlock(dir.Path("folder"), true, kBlock);
  EXPECT_EQ(folder.error(), EISDIR);
  EXPECT_EQ(folder.message(), dir.Path("folder") + ": Is a directory");
}

TEST(AppendSigBlockTest, AnUnwritableReplyIsLeftAsItWas) {
  TempDir dir;
  const std::string path = dir.Write("reply.txt", "quoted text\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The directory has to stay searchable for another user. Otherwise EACCES could come from the
  // directory, and the test would pass without ever trying the file's own mode.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  int error = pelko::test_support::RunInChild(
      true, [&] { return AppendSigBlock(path, true, kBlock).error(); });
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(dir.Read("reply.txt"), "quoted text\r\n");
}

// Without read permission neither the mark nor the last byte can be looked at, so nothing is cut
// and no line end is added: "sig" follows byte 26 directly.
TEST(AppendSigBlockTest, AReplyThatMayOnlyBeAppendedToIsSignedAfterAllItHolds) {
  TempDir dir;
  // The mark cannot be seen, so it stays and the block comes after it.
  const std::string reply = dir.Write("reply.txt", "answer\r\n\x1A");
  // The user's own file: the owner may write it, nobody may read it.
  if (geteuid() == 0) {
    // Root is not held back by mode bits, so under root the file is handed to the unprivileged id,
    // for which mode 0200 means write but not read.
    ASSERT_EQ(chown(reply.c_str(), pelko::test_support::kUnprivilegedId,
                    pelko::test_support::kUnprivilegedId),
              0);
  }
  ASSERT_EQ(chmod(reply.c_str(), 0200), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  int status = pelko::test_support::RunInChild(
      true, [&] { return AppendSigBlock(reply, false, {"sig"}).ok() ? 0 : 1; });
  EXPECT_EQ(status, 0);
  // Read back by a test that may not be root.
  ASSERT_EQ(chmod(reply.c_str(), 0644), 0);
  EXPECT_EQ(dir.Read("reply.txt"), "answer\r\n\x1Asig\r\n");
}

TEST(AppendSigBlockTest, AFullDiskPutsTheReplyBack) {
  // The second also loses the line end that the block brought.
  for (const TextMode mode : {TextMode::kPc, TextMode::kUnicode}) {
    // In PC mode the two marks are cut before the block is written, so putting the reply back must
    // restore them as well as remove the part of the block that was written.
    for (const std::string original : {"quoted text\r\n\x1A\x1A", "quoted text\x1A\x1A"}) {
      TempDir dir;
      const std::string path = dir.Write("reply.txt", original);
      // Either block is well past the limit of 5000 bytes: 40 * 257 = 10280 in PC mode, and 40 *
      // 204 = 8160 in Unicode mode, where the last character takes three bytes and the line end is
      // LF.
      std::vector<std::string> lines(40, std::string(255, 'x'));
      if (mode == TextMode::kUnicode) lines.assign(40, std::string(200, 'x') + "\u65E5");
      // A file-size limit stands in for the full disk: writes past it fail.
      int error = pelko::test_support::RunInChild(false, [&] {
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which
        // the sign-off can then handle and report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{5000, 5000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return AppendSigBlock(path, true, lines, mode).error();
      });
      EXPECT_EQ(error, EFBIG);
      EXPECT_EQ(dir.Read("reply.txt"), original);
    }
  }
}

// A re-edited reply that still ends with the block pelko appended gets the
// new block in its place; any other signature stays and the block follows.
TEST(AppendSigBlockTest, OurOwnBlockAtTheEndIsReplaced) {
  // The same block in the three forms a sign-off can give it: PC mode, Unicode mode with LF and
  // Unicode mode with CR LF. The match is by exact bytes, so "Old" for "old" makes it a foreign
  // signature.
  const std::vector<OwnBlock> own = {OwnBlockOf("--\r\nold\r\n"), OwnBlockOf("-- \nold\n"),
                                     OwnBlockOf("-- \r\nold\r\n")};
  const struct Case {
    const char* what;
    TextMode mode;
    std::string reply;
    std::string after;
    bool ours;  // the reply ends with a block of own
  } kCases[] = {
      {"PC mode", TextMode::kPc, "Yes.\r\n--\r\nold\r\n", "Yes.\r\n--\r\nnew\r\n", true},
      {"Unicode mode", TextMode::kUnicode, "Yes.\n-- \nold\n", "Yes.\n-- \nnew\n", true},
      {"CR LF", TextMode::kUnicode, "Yes.\r\n-- \r\nold\r\n", "Yes.\r\n-- \r\nnew\r\n", true},
      {"nothing but the block", TextMode::kUnicode, "-- \nold\n", "-- \nnew\n", true},
      // The mark was cut at the first sign-off; one further up is text.
      {"a mark above the block", TextMode::kPc, "\x1AYes.\r\n--\r\nold\r\n",
       "\x1AYes.\r\n--\r\nnew\r\n", true},
      {"someone else's signature", TextMode::kUnicode, "Fwd.\n-- \nAnn\n",
       "Fwd.\n-- \nAnn\n-- \nnew\n", false},
      {"our block, then text", TextMode::kUnicode, "Yes.\n-- \nold\nPS\n",
       "Yes.\n-- \nold\nPS\n-- \nnew\n", false},
      {"our block changed", TextMode::kUnicode, "Yes.\n-- \nOld\n", "Yes.\n-- \nOld\n-- \nnew\n",
       false},
  };
  for (const Case& c : kCases) {
    TempDir dir;
    const std::string path = dir.Write("reply.txt", c.reply);
    std::string written;
    Status status = AppendSigBlock(path, true, {"new"}, c.mode, own, &written);
    ASSERT_TRUE(status.ok()) << c.what << ": " << status.message();
    EXPECT_EQ(dir.Read("reply.txt"), c.after) << c.what;
    EXPECT_TRUE(c.after.ends_with(written)) << c.what;
    // The block handed back begins with its cut line, so no part of the reply may stand in front
    // of it.
    EXPECT_TRUE(written.starts_with(c.mode == TextMode::kPc ? "--\r\n" : "-- ")) << c.what;
  }
  // EndsWithOwnBlock has to give the answer by which the sign-off chose between replacing and
  // appending. The replies are written afresh, since the first loop has changed its files.
  for (const Case& c : kCases) {
    TempDir dir;
    EXPECT_EQ(EndsWithOwnBlock(platform::FilePath(dir.Write("reply.txt", c.reply)), own), c.ours)
        << c.what;
  }
}

// What the memory keeps is the block as written, without the line end the
// reply lacked.
TEST(AppendSigBlockTest, TheBlockWrittenLeavesOutTheMend) {
  TempDir dir;
  const std::string path = dir.Write("reply.txt", "no line end");
  std::string written;
  ASSERT_TRUE(AppendSigBlock(path, true, {"new"}, TextMode::kUnicode, {}, &written).ok());
  EXPECT_EQ(dir.Read("reply.txt"), "no line end\n-- \nnew\n");
  EXPECT_EQ(written, "-- \nnew\n");
}

// Here the old block has already given way when the write fails, since 40 lines of 201 bytes do
// not fit into 5000. Removing the new bytes is not enough: the old block must be written back too.
TEST(AppendSigBlockTest, AFullDiskPutsBackTheBlockThatWasReplaced) {
  TempDir dir;
  const std::string old_block = "-- \nold\n";
  const std::string original = "Yes.\n" + old_block;
  const std::string path = dir.Write("reply.txt", original);
  int error = pelko::test_support::RunInChild(false, [&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{5000, 5000};
    setrlimit(RLIMIT_FSIZE, &limit);
    return AppendSigBlock(path, true, std::vector<std::string>(40, std::string(200, 'x')),
                          TextMode::kUnicode, {OwnBlockOf(old_block)})
        .error();
  });
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(dir.Read("reply.txt"), original);
}

}  // namespace
}  // namespace pelko::app
