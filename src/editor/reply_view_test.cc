/*
 * Loads reply files written to a temporary directory and checks the two halves LoadReplyView fills
 * and the window ViewReply draws from them. Most loader tests compare the result with a second
 * view, computed by a plain forward pass over the same bytes in memory, once for PC mode and once
 * for Unicode mode, so a case needs only its bytes. The window tests queue the closing key first,
 * since ViewReply waits for one, and then inspect the shot the display kept of the page at that
 * wait. Text rows 2 to 11 belong to the head and rows 13 to 22 to the tail.
 */
#include "editor/reply_view.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/text_lines.h"
#include "editor/editor_test_fixture.h"
#include "screen/keys.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace pelko::editor {
namespace {

using test_support::Repeat;
// The two attributes differ only in the foreground, 0xE against 0x7 on the same background, so a
// cell's attribute tells whether it was drawn as frame or as text.
constexpr uint8_t kFrame = 0x1E;
constexpr uint8_t kText = 0x17;

// Each line ends with CR LF, the last one too, so Numbered(1, 3) is exactly three lines; the loop
// gives an empty string when from is greater than to.
std::string Numbered(int from, int to) {
  std::string bytes;
  for (int i = from; i <= to; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

// Takes the line number from 1 and turns it into the array index; i must be 1 to 10, as the index
// is not checked.
std::string Half(const std::array<ShortString<255>, kReplyViewLines>& lines, int i) {
  return lines[static_cast<std::size_t>(i - 1)].str();
}

TEST(LoadReplyViewTest, ThreeLinesFillBothHalves) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  LoadReplyView(platform::FilePath(dir.Write("r.txt", Numbered(1, 3))), view);
  for (int i = 1; i <= 10; ++i) {
    std::string expected = i <= 3 ? "line " + std::to_string(i) : "";
    EXPECT_EQ(Half(view.ReplyHead, i), expected) << "head " << i;
    EXPECT_EQ(Half(view.ReplyTail, i), expected) << "tail " << i;
  }
}

TEST(LoadReplyViewTest, TwentyFiveLinesGiveHeadAndTail) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  LoadReplyView(platform::FilePath(dir.Write("r.txt", Numbered(1, 25))), view);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Half(view.ReplyHead, i), "line " + std::to_string(i));
    EXPECT_EQ(Half(view.ReplyTail, i), "line " + std::to_string(i + 15));
  }
}

TEST(LoadReplyViewTest, ElevenLinesShiftTheTailByOne) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  LoadReplyView(platform::FilePath(dir.Write("r.txt", Numbered(1, 11))), view);
  EXPECT_EQ(Half(view.ReplyTail, 1), "line 2");
  EXPECT_EQ(Half(view.ReplyTail, 10), "line 11");
}

// The head is the first ten lines, the tail the last ten, or the head again
// for ten lines or fewer.
ReplyView ViewOfLines(const std::vector<std::string>& lines) {
  ReplyView view;
  // Stops at the end of the shorter of the two, so slots beyond the last line keep their initial
  // empty string.
  for (std::size_t i = 0; i < kReplyViewLines && i < lines.size(); ++i) {
    view.ReplyHead[i].Assign(lines[i]);
  }
  // This is the final tail for up to ten lines; above that the loop below overwrites all ten
  // slots.
  view.ReplyTail = view.ReplyHead;
  if (lines.size() > kReplyViewLines) {
    for (std::size_t i = 0; i < kReplyViewLines; ++i) {
      // For 25 lines slot 0 takes index 25 - 10 + 0 = 15, the sixteenth line.
      view.ReplyTail[i].Assign(lines[lines.size() - kReplyViewLines + i]);
    }
  }
  return view;
}

// The view as a forward read of the whole file gives it: lines split at line
// feeds (one that ends the file starts no further line), bytes below 32
// dropped, 255 characters kept; the head the first ten, the tail the last
// ten, or the head again for ten lines or fewer.
ReplyView ForwardView(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  // True once any byte has followed the last line feed, even a byte that is dropped. A file that
  // ends in "\n" and a zero byte therefore has one more line, an empty one.
  bool open = false;
  for (char c : bytes) {
    open = true;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
    } else if (static_cast<uint8_t>(c) >= 32 && line.size() < 255) {
      // The comparison is made unsigned, so bytes from 0x80 up are kept even where char is signed.
      // Past 255 characters the rest is skipped until the line feed, which still ends the same
      // line.
      line += c;
    }
  }
  // Keeps a last line that has no line feed; after a final line feed open is false and nothing is
  // added.
  if (open) lines.push_back(line);
  return ViewOfLines(lines);
}

std::string Long(char c, std::size_t n) {
  return std::string(n, c);
}

// The cases stand where counting lines from the end could go wrong: nine, ten and eleven line
// feeds, a missing final line end, blank lines at the end, and lines far longer than the 255
// characters kept.
TEST(LoadReplyViewTest, TheTailReadBackwardsShowsWhatAForwardReadShows) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one line without line end", "only"},
      {"one line feed", "\n"},
      {"short", Numbered(1, 4)},
      {"exactly 10 lines", Numbered(1, 10)},
      {"10 lines, the last without line end", Numbered(1, 9) + "line 10"},
      {"11 lines", Numbered(1, 11)},
      {"exactly 20 lines", Numbered(1, 20)},
      {"exactly 21 lines", Numbered(1, 21)},
      {"no final line end", Numbered(1, 30) + "last words"},
      {"line feeds only", std::string(10, '\n')},
      {"eleven line feeds", std::string(11, '\n')},
      {"blank lines at the end", Numbered(1, 12) + "\n\n\n"},
      {"line feed alone", Numbered(1, 14) + "\n"},
      {"CR only", "one\rtwo\rthree\r" + Numbered(1, 3) + "a\rb\rc"},
      {"LF only, no CR", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n"},
      {"long lines", Numbered(1, 8) + Long('x', 300) + "\n" + Long('y', 5000) + "\r\n" +
                         Numbered(9, 12) + Long('z', 9000)},
      {"tail lines across blocks", Numbered(1, 10) + Long('a', 4095) + "\n" + Long('b', 4096) +
                                       "\n" + Long('c', 4097) + "\n" + Numbered(11, 20)},
      {"control bytes and tabs", Numbered(1, 10) + "\ttab\x01\x1a\n\x7f\x80\xff\n\0\0x\n"},
      {"a long line holds the head's end", Numbered(1, 9) + Long('h', 20000) + "\n" + "after"},
  };
  pelko::test_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplyView expected = ForwardView(c.bytes);
    ReplyView view;
    LoadReplyView(platform::FilePath(dir.Write("r.txt", c.bytes)), view);
    for (int i = 1; i <= kReplyViewLines; ++i) {
      EXPECT_EQ(Half(view.ReplyHead, i), Half(expected.ReplyHead, i)) << "head " << i;
      EXPECT_EQ(Half(view.ReplyTail, i), Half(expected.ReplyTail, i)) << "tail " << i;
    }
  }
}

// Unicode mode as a forward read of the whole file with the text reader
// gives it: each line its glyphs of 77 columns, as UTF-8.
ReplyView UnicodeForwardView(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::vector<Glyph>& glyphs :
       ReadTextLines(bytes, {.tabs = TabStops::kEveryEight, .max_columns = 77})) {
    std::string utf8;
    for (const Glyph& g : glyphs) {
      // Stops before the glyph that would pass the 255 bytes a line can hold, so no glyph is
      // stored in part. Seventy-seven one-column glyphs of three bytes take 231 and fit; the limit
      // matters for longer glyphs.
      if (utf8.size() + g.Utf8().size() > 255) break;
      g.AppendTo(utf8);
    }
    lines.push_back(utf8);
  }
  return ViewOfLines(lines);
}

TEST(LoadReplyViewTest, UnicodeModeReadsUtf8LinesOfAnyLineEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> head;  // the first lines, when checked
  };
  // The tab after "a" runs to column 8 and so becomes seven blanks; that text is built with its
  // length, 6, because a plain literal would end at the zero byte. Of 40 wide glyphs 38 remain:
  // they take 76 columns, and the next would need columns 77 and 78.
  const Case cases[] = {
      {"empty", "", {}},
      {"lf", "Zażółć\ngęślą\n", {"Zażółć", "gęślą"}},
      {"cr lf", "один\r\nдва\r\n", {"один", "два"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"last line without end", "a\nlast words", {"a", "last words"}},
      {"byte-order mark", "\xEF\xBB\xBFhello\n", {"hello"}},
      {"invalid bytes as cp437", "\x82t\xE9\n", {"étΘ"}},
      {"tab and nul", std::string("a\tb\0c\n", 6), {"a       bc"}},
      {"a wide glyph at column 77 is left out", Repeat("x", 76) + "日本\n", {Repeat("x", 76)}},
      {"wide glyphs cut at 77 columns", Repeat("日", 40) + "\n", {Repeat("日", 38)}},
      {"many lines", Numbered(1, 25), {}},
      {"cr lines after the last line feeds", Numbered(1, 12) + "a\rb\rc\rd\r", {}},
      {"cr only", Repeat("c\r", 30) + "end", {}},
      {"long lines",
       Numbered(1, 8) + Long('x', 300) + "\n" + Repeat("ł", 5000) + "\r\n" + Numbered(9, 12) +
           Long('z', 9000),
       {}},
      {"lines across blocks",
       Numbered(1, 10) + Repeat("ж", 3000) + "\n" + Long('b', 4096) + "\n" + Numbered(11, 20),
       {}},
  };
  pelko::test_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplyView expected = UnicodeForwardView(c.bytes);
    // The expected view comes from the text reader itself, so literal lines check that reference
    // first. A case with an empty head is checked only against the reference.
    for (std::size_t i = 0; i < c.head.size(); ++i) {
      EXPECT_EQ(expected.ReplyHead[i].str(), c.head[i]) << "head " << i + 1;
    }
    ReplyView view;
    LoadReplyView(platform::FilePath(dir.Write("r.txt", c.bytes)), view,
                  config::TextMode::kUnicode);
    for (int i = 1; i <= kReplyViewLines; ++i) {
      EXPECT_EQ(Half(view.ReplyHead, i), Half(expected.ReplyHead, i)) << "head " << i;
      EXPECT_EQ(Half(view.ReplyTail, i), Half(expected.ReplyTail, i)) << "tail " << i;
    }
  }
}

// Holes read as zeros, which lines drop: passed over, they change nothing.
TEST(LoadReplyViewTest, HolesOfASparseReplyShowAsZerosWould) {
  struct Case {
    const char* what;
    std::string before;
    off_t hole;
    std::string after;
  };
  // 8 MiB, written as off_t so that the shift and the file sizes below are computed in that type.
  const off_t kHole = off_t{8} << 20;
  const Case cases[] = {
      {"all hole", "", kHole, ""},
      {"head, hole, tail", Numbered(1, 12), kHole, Numbered(13, 30)},
      {"a few lines each side", Numbered(1, 3), kHole, Numbered(4, 6)},
      {"hole inside a line", Numbered(1, 11) + "start", kHole, "end\r\n" + Numbered(12, 14)},
      {"hole at the end after a line feed", Numbered(1, 15), kHole, ""},
      {"hole at the start", "", kHole, Numbered(1, 25)},
  };
  pelko::test_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("sparse.txt", c.before);
    // Extending a file with truncate adds bytes that read as zeros without writing them; where the
    // file system supports it they become a hole.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.before.size()) + c.hole), 0);
    {
      // Append mode puts the text behind the hole; opening with "w" would cut the file to nothing
      // first.
      std::FILE* out = std::fopen(path.c_str(), "ab");
      ASSERT_NE(out, nullptr);
      std::fwrite(c.after.data(), 1, c.after.size(), out);
      // Closing writes out the stdio buffer, so the text is in the file before the loader opens
      // it.
      std::fclose(out);
    }
    // The same contents with the zeros spelled out, for the forward readers that work on a string.
    const std::string whole =
        c.before + std::string(static_cast<std::size_t>(c.hole), '\0') + c.after;
    for (const config::TextMode mode : {config::TextMode::kPc, config::TextMode::kUnicode}) {
      SCOPED_TRACE(mode == config::TextMode::kPc ? "PC mode" : "Unicode mode");
      const ReplyView expected =
          mode == config::TextMode::kPc ? ForwardView(whole) : UnicodeForwardView(whole);
      ReplyView view;
      LoadReplyView(platform::FilePath(path), view, mode);
      for (int i = 1; i <= kReplyViewLines; ++i) {
        EXPECT_EQ(Half(view.ReplyHead, i), Half(expected.ReplyHead, i)) << "head " << i;
        EXPECT_EQ(Half(view.ReplyTail, i), Half(expected.ReplyTail, i)) << "tail " << i;
      }
    }
  }
}

// An ordinary open of a pipe for reading waits for a writer, and /dev/zero never comes to an end,
// so a loader that took either for a file would hang here instead of failing an expectation.
TEST(LoadReplyViewTest, WhatIsNoRegularFileGivesEmptyHalvesAtOnce) {
  pelko::test_support::TempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo, std::string("/dev/zero"), dir.path().string()}) {
    SCOPED_TRACE(name);
    ReplyView view;
    // Left over on purpose: the loader must clear the view even when it reads nothing.
    view.ReplyHead[0].Assign("stale");
    LoadReplyView(platform::FilePath(name), view);
    EXPECT_EQ(Half(view.ReplyHead, 1), "");
    EXPECT_EQ(Half(view.ReplyTail, 1), "");
  }
}

TEST(LoadReplyViewTest, EmptyOrMissingFileGivesEmptyHalves) {
  pelko::test_support::TempDir dir;
  ReplyView view;
  view.ReplyHead[0].Assign("stale");
  LoadReplyView(platform::FilePath(dir.Write("r.txt", "")), view);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Half(view.ReplyHead, i), "");
    EXPECT_EQ(Half(view.ReplyTail, i), "");
  }
  view.ReplyTail[3].Assign("stale");
  LoadReplyView(platform::FilePath(dir.Path("missing.txt")), view);
  EXPECT_EQ(Half(view.ReplyTail, 4), "");
}

// On a file system that distinguishes case the name as given does not exist, so the line can only
// come from the search that ignores case.
TEST(LoadReplyViewTest, OpensTheUpperCasedNameOfALowerCaseFile) {
  pelko::test_support::TempDir dir;
  dir.Write("reply.txt", "hello\r\n");
  ReplyView view;
  // The directory part stays as it is: only the file's own name is upper-cased.
  LoadReplyView(platform::FilePath(dir.path().string() + "/REPLY.TXT"), view);
  EXPECT_EQ(Half(view.ReplyHead, 1), "hello");
}

// Sets the colours and the shown name the tests look for. The references are shorthands into f,
// which must stay declared before them because members are initialised in the order of
// declaration.
class ViewReplyTest : public ::testing::Test {
 protected:
  ViewReplyTest() {
    f.record.ViewFrameColor = kFrame;
    f.record.ViewTextColor = kText;
    f.state.reply_shown_name = "REPLY.TXT";
  }
  void View() { EXPECT_TRUE(ViewReply(f.state)); }

  test_support::EditorFixture f;
  test_support::SnapshotDisplay& display = f.display;
  ReplyView& view = f.state.reply_view;
  pelko::test_support::TempDir& dir = f.dir;
};

TEST_F(ViewReplyTest, ShowsTitlesAndLinesCutAt77WithTabsDropped) {
  // Without the tab this is 80 characters, so the cut at 77 leaves the 70 x and the digits 0 to 6.
  std::string long_line = std::string(70, 'x') + "\t" + "0123456789";
  LoadReplyView(
      platform::FilePath(dir.Write("r.txt", "first\r\n" + long_line + "\r\n" + Numbered(3, 25))),
      view);
  display.PushKey(screen::key::F(10));
  View();
  ASSERT_EQ(display.shots.size(), 1u);

  std::string head_title = display.ShotRow(0, 1);
  EXPECT_EQ(head_title.substr(1, 19), " Head of REPLY.TXT ") << head_title;
  std::string tail_title = display.ShotRow(0, 12);
  EXPECT_EQ(tail_title.substr(1, 19), " Tail of REPLY.TXT ") << tail_title;
  EXPECT_EQ(display.ShotAttribute(0, 1, 1), kFrame);

  EXPECT_EQ(display.ShotRow(0, 2).substr(1, 6), "first ");
  // The tab is dropped, so the digits follow the x run; the 78th character is cut.
  std::string cut = std::string(70, 'x') + "0123456";
  EXPECT_EQ(display.ShotRow(0, 3).substr(1, 77), cut);
  // Text starts in column 1 and its 77 columns end at column 77, so an uncut line would put the
  // digit 7 here.
  EXPECT_NE(display.ShotRow(0, 3)[78], '7');
  EXPECT_EQ(display.ShotAttribute(0, 1, 3), kText);
  EXPECT_EQ(display.ShotRow(0, 11).substr(1, 8), "line 10 ");
  EXPECT_EQ(display.ShotRow(0, 13).substr(1, 8), "line 16 ");
  EXPECT_EQ(display.ShotRow(0, 22).substr(1, 8), "line 25 ");
}

TEST_F(ViewReplyTest, UnicodeModeShowsTheGlyphsOfAUtf8Reply) {
  // The record's mode must agree with the mode passed to the loader, since the stored lines are
  // CP437 bytes in one mode and UTF-8 in the other.
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  f.state.reply_shown_name = "odpowiedź 日本.txt";  // shown as typed, not as CP437 bytes
  LoadReplyView(platform::FilePath(dir.Write(
                    "r.txt", "Łódź, 東京\n" + Repeat("x", 76) + "日本\n" + Numbered(3, 25))),
                view, config::TextMode::kUnicode);
  display.PushKey(screen::key::F(10));
  View();
  ASSERT_EQ(display.shots.size(), 1u);
  // Collects the glyphs of a run of cells. The second cell of a wide glyph is expected to add no
  // text, so the 28 columns of the title give 26 characters.
  auto row = [&](int r, int from, int length) {
    std::string text;
    for (int column = from; column < from + length; ++column) {
      display.shots[0][static_cast<std::size_t>(r * screen::kColumns + column)].glyph.AppendTo(
          text);
    }
    return text;
  };
  EXPECT_EQ(row(1, 1, 28), " Head of odpowiedź 日本.txt ");
  EXPECT_EQ(row(12, 1, 28), " Tail of odpowiedź 日本.txt ");
  // 東 and 京 take two cells each: the row has room for 77 columns as ever.
  EXPECT_EQ(row(2, 1, 11), "Łódź, 東京 ");
  // The wide glyph that would take columns 77 and 78 is not split: a blank.
  EXPECT_EQ(row(3, 1, 77), Repeat("x", 76) + " ");
  EXPECT_EQ(row(13, 1, 8), "line 16 ");
  EXPECT_EQ(row(22, 1, 8), "line 25 ");
}

TEST_F(ViewReplyTest, UnicodeModeCountsColumnsAsTheTerminalDrawsThem) {
  // On a terminal that draws a joined sequence in one cell, the view gives
  // it the two columns it takes there.
  config::SetTextMode(f.state.record, config::TextMode::kUnicode);
  display.widths.joiner_joins = true;
  // Three emoji held together by zero-width joiners, which must arrive in the page as one glyph.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  LoadReplyView(platform::FilePath(dir.Write("r.txt", family + " end\n")), view,
                config::TextMode::kUnicode);
  display.PushKey(screen::key::F(10));
  View();
  ASSERT_EQ(display.shots.size(), 1u);
  // Row 2, column 1: the whole sequence sits in one cell, takes columns 1 and 2, and the blank
  // before "end" follows in column 3.
  EXPECT_EQ(display.shots[0][2 * screen::kColumns + 1].glyph.Utf8(), family);
  EXPECT_EQ(display.ShotRow(0, 2).substr(3, 4), " end");
}

TEST_F(ViewReplyTest, EmptyReplyShowsEmptyHalves) {
  LoadReplyView(platform::FilePath(dir.Write("r.txt", "")), view);
  display.PushKey(screen::CharKey('q'));
  View();
  ASSERT_EQ(display.shots.size(), 1u);
  // The first and the last text row of each half.
  for (int row : {2, 11, 13, 22}) {
    EXPECT_EQ(display.ShotRow(0, row).substr(1, 77), std::string(77, ' ')) << "row " << row;
  }
  // A plain character is complete after one read, so closing with it leaves no scan code behind.
  EXPECT_EQ(f.state.keys.pending_scan, 0);
}

TEST_F(ViewReplyTest, RestoresThePageAndLeavesTheScanCodePending) {
  LoadReplyView(platform::FilePath(dir.Write("r.txt", Numbered(1, 3))), view);
  f.screen.PutString(0, 0x07, 0, 0, "underneath");
  f.screen.PutString(0, 0x4F, 10, 24, "status");
  // Taken after both strings are written, so the comparison covers the whole page, including the
  // rows above and below the window.
  screen::ScreenImage before = display.Page(0);
  display.PushKey(screen::key::F(10));
  View();
  EXPECT_EQ(display.Page(0), before);
  // F10 arrives as a zero and then its scan code; the view reads only the zero. Function keys
  // count up from F1, so F10 is kF1 + 9.
  EXPECT_EQ(f.state.keys.pending_scan, screen::scan::kF1 + 9);
}

// No reply is loaded, so an N in row 2 could only be a title that ran on past its own row.
TEST_F(ViewReplyTest, ALongNameStaysInsideTheTitleRow) {
  f.state.reply_shown_name = std::string(120, 'N');
  display.PushKey(screen::CharKey('q'));
  View();
  std::string row2 = display.ShotRow(0, 2);
  EXPECT_EQ(row2.find('N'), std::string::npos) << row2;
  EXPECT_NE(display.ShotRow(0, 1)[78], 'N');
}

TEST_F(ViewReplyTest, TheFootNamesTheRecordARuleChoseAndNothingElse) {
  display.PushKey(screen::CharKey('q'));
  View();
  // Compares with the edge's own first character repeated, so the test does not depend on which
  // frame character is used.
  EXPECT_EQ(display.ShotRow(0, 23).substr(1, 20), std::string(20, display.ShotRow(0, 23)[1]))
      << "the bottom edge of the frame, unbroken";

  f.state.chosen_by_rule = "WORK.PKO, by pelko.rules line 3";
  display.PushKey(screen::CharKey('q'));
  View();
  ASSERT_EQ(display.shots.size(), 2u);
  const std::string foot = display.ShotRow(1, 23);
  EXPECT_EQ(foot.substr(2, 40), " Record WORK.PKO, by pelko.rules line 3 ") << foot;
  EXPECT_EQ(display.ShotAttribute(1, 2, 23), kFrame);

  // Too long for the row: the text must be cut before column 78, where the frame has its corner.
  f.state.chosen_by_rule = std::string(120, 'N');
  display.PushKey(screen::CharKey('q'));
  View();
  EXPECT_NE(display.ShotRow(2, 23)[78], 'N') << "the corner stays";
}

}  // namespace
}  // namespace pelko::editor
