/*
 * Checks how bytes become lines, both as decoded glyphs and as raw parts of the input. Read turns
 * glyph lines back into UTF-8, so that fixtures can be plain strings. Whole collects the lines of
 * a TextLineSplitter over a complete buffer and Streamed those of a TextLineStream fed in pieces;
 * both copy into StreamedLine, so the two ways of splitting can be held against each other.
 */
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/glyph_text.h"

namespace pelko {
namespace {

using Lines = std::vector<std::string>;

// The lines as UTF-8, continuations left out.
Lines Read(std::string_view bytes, const TextLineOptions& options) {
  Lines lines;
  for (const std::vector<Glyph>& line : ReadTextLines(bytes, options))
    lines.push_back(ToUtf8(line));
  return lines;
}

// The two sets differ in their tab rule and in what their width limit counts: kSig counts columns,
// where a wide glyph takes two, and kPhrase counts glyphs, where it takes one. Only kSig limits
// the number of lines.
constexpr TextLineOptions kSig{.tabs = TabStops::kEveryEight, .max_lines = 8, .max_columns = 255};
constexpr TextLineOptions kPhrase{.tabs = TabStops::kOneBlank, .max_glyphs = 255};

TEST(TextLinesTest, ByteFixtures) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines sig;  // read with the sig's options
    Lines phrase;
  };
  // In the mixed case the first CR ends a, the CR LF after it ends an empty line, and the later LF
  // then CR are two ends with another empty line between them. A tab runs to the next multiple of
  // eight: eight blanks after 12345678, six after a wide glyph. The NUL case gives its length,
  // since a string built from a bare pointer would stop at the first NUL.
  const Case cases[] = {
      {"empty", "", {}, {}},
      {"LF", "one\ntwo\n", {"one", "two"}, {"one", "two"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}, {"one", "two"}},
      {"mixed, CR before CR LF", "a\r\r\nb\n\rc", {"a", "", "b", "", "c"}, {"a", "", "b", "", "c"}},
      {"last line without end", "one\ntwo", {"one", "two"}, {"one", "two"}},
      {"only line ends", "\n\r\n\r", {"", "", ""}, {"", "", ""}},
      {"BOM", "\xEF\xBB\xBFhi\r\n", {"hi"}, {"hi"}},
      {"BOM alone", "\xEF\xBB\xBF", {}, {}},
      {"BOM then a line end", "\xEF\xBB\xBF\n", {""}, {""}},
      {"cut BOM: its bytes read as CP437", "\xEF\xBBx", {"∩╗x"}, {"∩╗x"}},
      {"invalid bytes as CP437", "caf\x82 \x9B\xFF\n", {"café ¢\u00A0"}, {"café ¢\u00A0"}},
      {"lone lead byte, overlong, surrogate",
       "\xC3-\xC0\xAF-\xED\xA0\x80",
       {"├-└»-φáÇ"},
       {"├-└»-φáÇ"}},
      {"valid UTF-8 in NFC",
       "e\xCC\x81 \xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       {"\u00E9 Łódź"},
       {"\u00E9 Łódź"}},
      {"tab", "a\tb\n12345678\tc", {"a       b", "12345678        c"}, {"a b", "12345678 c"}},
      {"tab after a wide glyph", "日\tx", {"日      x"}, {"日 x"}},
      {"NUL and other controls dropped",
       std::string("a\0b\x1B[1m\x7F\x1A\f", 11) + "\xC2\x85z",
       {"ab[1mz"},
       {"ab[1mz"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.bytes, kSig), c.sig) << c.what;
    EXPECT_EQ(Read(c.bytes, kPhrase), c.phrase) << c.what;
  }
}

TEST(TextLinesTest, Limits) {
  struct Case {
    const char* what;
    std::string bytes;
    TextLineOptions options;
    Lines lines;
  };
  const std::string a254(254, 'a');
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "e\xCC\x81";
  std::string accents255;
  for (int i = 0; i < 255; ++i) accents255 += "\u00E9";
  // With 254 columns taken a wide glyph would need columns 255 and 256, so the line ends there and
  // the narrow b after it is not pulled forward; with 253 taken it fills the limit exactly. In the
  // tab case nine of ten columns are used, so one of the tab's seven blanks fits.
  const Case cases[] = {
      {"eight sig lines of ten",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
       kSig,
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"255 columns of 300", std::string(300, 'x'), kSig, {std::string(255, 'x')}},
      {"a wide glyph one column short ends the line", a254 + "日b", kSig, {a254}},
      {"a wide glyph that fits",
       std::string(253, 'a') + "日b",
       kSig,
       {std::string(253, 'a') + "日"}},
      {"a tab near the limit gives the blanks that fit",
       "abcdefghi\tx",
       {.max_columns = 10},
       {"abcdefghi "}},
      {"255 characters of 300, a combined one counting once", accents, kPhrase, {accents255}},
      {"wide glyphs count once as characters",
       "日xxxx",
       {.tabs = TabStops::kOneBlank, .max_glyphs = 3},
       {"日xx"}},
      {"the line after a cut line is read normally",
       std::string(300, 'x') + "\nnext",
       kSig,
       {std::string(255, 'x'), "next"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.bytes, c.options), c.lines) << c.what;
}

TEST(TextLinesTest, ContinuationsMakeARowOfPositions) {
  const std::vector<Glyph> row =
      DecodeTextLine("日a\t🙂", {.tabs = TabStops::kEveryEight, .continuations = true});
  // The tab starts at column 3 and gives five blanks up to column 8; the two wide glyphs take a
  // position and a continuation each, ten positions in all.
  const std::vector<Glyph> expected = {
      SplitGlyphs("日")[0],   Glyph::Continuation(), Cp437ShownGlyph('a'), Glyph::Blank(),
      Glyph::Blank(),         Glyph::Blank(),        Glyph::Blank(),       Glyph::Blank(),
      SplitGlyphs("🙂")[0], Glyph::Continuation()};
  EXPECT_EQ(row, expected);
  // Without them: glyphs only, the tab still counting columns.
  EXPECT_EQ(DecodeTextLine("日a\t🙂", kSig).size(), 8u);
}

TEST(TextLinesTest, TheSplitterGivesViewsIntoTheBuffer) {
  // The offsets expected below point into this buffer: the mark takes bytes 0 to 2, the comment 3
  // to 10 and its CR LF 11 and 12, so the empty line lies at 13.
  const std::string bytes = "\xEF\xBB\xBF;comment\r\n\r\n  phrase \xFF\rlast";
  TextLineSplitter splitter(bytes);
  EXPECT_EQ(splitter.position(), 3u);
  struct Expected {
    std::size_t at;
    std::string_view text;
    std::string_view line_end;
  } expected[] = {
      {3, ";comment", "\r\n"}, {13, "", "\r\n"}, {15, "  phrase \xFF", "\r"}, {26, "last", ""}};
  for (const Expected& e : expected) {
    const std::optional<TextLine> line = splitter.Next();
    ASSERT_TRUE(line.has_value()) << e.text;
    // Comparing addresses and not only contents shows that the text is a view into bytes, not a
    // copy.
    EXPECT_EQ(line->text.data(), bytes.data() + e.at) << e.text;
    EXPECT_EQ(line->text, e.text);
    EXPECT_EQ(line->line_end, e.line_end) << e.text;
    // Holds for the last line too: its empty line end still points just past the text, at the end
    // of the buffer.
    EXPECT_EQ(line->line_end.data(), line->text.data() + line->text.size()) << e.text;
  }
  EXPECT_FALSE(splitter.Next().has_value());
  EXPECT_EQ(splitter.position(), bytes.size());
  EXPECT_FALSE(splitter.Next().has_value());
}

TEST(TextLinesTest, ALoneCrFileSplitsLikeAnLfFile) {
  std::string cr, lf;
  for (int i = 0; i < 1000; ++i) {
    cr += std::to_string(i) + "\r";
    lf += std::to_string(i) + "\n";
  }
  const TextLineOptions all{.tabs = TabStops::kOneBlank};
  const Lines lines = Read(lf, all);
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[999], "999");
  EXPECT_EQ(Read(cr, all), lines);
}

// Owns its bytes, where a TextLine only points at them, so lines can be kept after the splitter or
// stream is gone.
struct StreamedLine {
  std::string text;
  std::string line_end;
  bool operator==(const StreamedLine&) const = default;
};

std::vector<StreamedLine> Streamed(std::string_view bytes, std::size_t piece_size,
                                   std::size_t max_line_bytes = std::string_view::npos) {
  std::vector<StreamedLine> lines;
  auto keep = [&](const TextLine& line) {
    lines.push_back({std::string(line.text), std::string(line.line_end)});
  };
  TextLineStream stream(max_line_bytes);
  // piece_size must be at least 1, or the loop would not advance. substr cuts the last piece to
  // what is left, and empty input goes straight to Finish.
  for (std::size_t at = 0; at < bytes.size(); at += piece_size) {
    stream.Feed(bytes.substr(at, piece_size), keep);
  }
  // A last line without a line end can be given only once the stream is told that no more bytes
  // follow.
  stream.Finish(keep);
  return lines;
}

std::vector<StreamedLine> Whole(std::string_view bytes) {
  std::vector<StreamedLine> lines;
  TextLineSplitter splitter(bytes);
  while (const std::optional<TextLine> line = splitter.Next()) {
    lines.push_back({std::string(line->text), std::string(line->line_end)});
  }
  return lines;
}

TEST(TextLinesTest, TheStreamGivesTheSplittersLinesWhateverThePieces) {
  const std::string fixtures[] = {
      "",
      "one\ntwo\n",
      "one\r\ntwo\r\nthree",
      "a\r\r\nb\n\rc\r",
      "\xEF\xBB\xBF"
      "bom\r\n\r\n",
      "\r",
      "\n\n\r\r\n\r\n\r",
      "caf\xC3\xA9\tx\r\nlast without end",
  };
  for (const std::string& bytes : fixtures) {
    for (std::size_t piece = 3; piece <= bytes.size() + 1; ++piece) {
      EXPECT_EQ(Streamed(bytes, piece), Whole(bytes)) << bytes << " in pieces of " << piece;
    }
  }
  // Pieces of one byte: a CR and its LF always arrive apart.
  EXPECT_EQ(Streamed("a\r\nb\rc\r", 1), Whole("a\r\nb\rc\r"));
}

// The splitter looks for line ends many bytes at a time: random texts of
// line ends among runs of other bytes, some longer than such a block, split
// as the stream splits them byte by byte.
TEST(TextLinesTest, TheSplitterFindsEveryLineEndWhereverItFalls) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int size = static_cast<int>(random() % 90);
    for (int i = 0; i < size; ++i) {
      // Picks 0 and 1 make about a fifth of the bytes line ends, which can fall side by side;
      // picks 2 to 9 give the letters c to j.
      const unsigned pick = random() % 10;
      bytes += pick == 0 ? '\n' : pick == 1 ? '\r' : static_cast<char>('a' + pick);
    }
    ASSERT_EQ(Whole(bytes), Streamed(bytes, 1)) << bytes;
  }
}

TEST(TextLinesTest, TheStreamKeepsAtMostMaxLineBytesOfALine) {
  const std::string bytes = std::string(10000, 'x') + "\r\nshort\nlonger line";
  // Only the text is cut to six bytes: the line end after the cut part is still given, and the
  // next line starts afresh. The long line spans three pieces even at 4096 bytes a piece.
  const std::vector<StreamedLine> expected = {
      {std::string(6, 'x'), "\r\n"}, {"short", "\n"}, {"longer", ""}};
  for (std::size_t piece : {1, 7, 4096}) EXPECT_EQ(Streamed(bytes, piece, 6), expected) << piece;
}

// The first line end found decides, and a file without one gets the mode's default, LF or CR LF.
// For a, LF, b, CR LF the Unicode mode answers LF, while PC mode passes over the lone LF and
// answers CR LF.
TEST(TextLinesTest, FileLineEnd) {
  struct Case {
    std::string_view bytes;
    std::string_view unicode;
    std::string_view pc;  // a lone LF ends no line
  } cases[] = {
      {"", "\n", "\r\n"},     {"no line end", "\n", "\r\n"}, {"a\nb\r\n", "\n", "\r\n"},
      {"a\nb", "\n", "\r\n"}, {"a\r\nb\n", "\r\n", "\r\n"},  {"a\rb\r\n", "\r", "\r"},
      {"a\r", "\r", "\r"},    {"\r\n", "\r\n", "\r\n"},      {"\xEF\xBB\xBF\r\n", "\r\n", "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileLineEnd(c.bytes, TextMode::kUnicode), c.unicode) << c.bytes;
    EXPECT_EQ(FileLineEnd(c.bytes, TextMode::kPc), c.pc) << c.bytes;
  }
}

}  // namespace
}  // namespace pelko
