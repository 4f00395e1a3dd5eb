#include "app/block_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/glyph_text.h"

namespace pelko::app {
namespace {

using config::TextMode;

// A row of positions from CP437 bytes.
std::vector<Glyph> Cp437Row(std::string_view bytes) {
  std::vector<Glyph> row;
  for (char c : bytes) row.push_back(Cp437ShownGlyph(static_cast<uint8_t>(c)));
  return row;
}

// A row of positions from UTF-8, a wide glyph followed by its continuation.
std::vector<Glyph> Utf8Row(std::string_view text) {
  std::vector<Glyph> row;
  for (const Glyph& g : SplitGlyphs(text)) {
    row.push_back(g);
    if (g.IsWide()) row.push_back(Glyph::Continuation());
  }
  return row;
}

std::string Text(TextMode mode, std::string_view reply_end, bool cut_line,
                 const std::vector<std::vector<Glyph>>& rows) {
  std::vector<std::span<const Glyph>> lines(rows.begin(), rows.end());
  return SignOffText(mode, reply_end, cut_line, lines);
}

TEST(BlockTextTest, PcModeIsTodaysBytes) {
  const std::vector<std::vector<Glyph>> rows = {Cp437Row("\xDA\xC4\xBF  "),
                                                Cp437Row("\xB3 hi \xB3"), Cp437Row("      ")};
  EXPECT_EQ(Text(TextMode::kPc, "reply\r\n", true, rows),
            "--\r\n\xDA\xC4\xBF  \r\n\xB3 hi \xB3\r\n      \r\n");
  EXPECT_EQ(Text(TextMode::kPc, "", false, {}), "");
  EXPECT_EQ(Text(TextMode::kPc, "", true, {}), "--\r\n");
  // A glyph without a CP437 byte (none reaches PC mode) is '?'; a wide one is one byte.
  EXPECT_EQ(Text(TextMode::kPc, "x", false, {Utf8Row("a\u0151\u65E5b")}), "\r\na??b\r\n");
}

TEST(BlockTextTest, UnicodeModeLines) {
  const std::vector<std::vector<Glyph>> rows = {
      Utf8Row("\u250C\u2500\u2510   "), Utf8Row("\u2502 \u65E5\u672C \U0001F642 \u2502"),
      Utf8Row("    "), Utf8Row("kept\u00A0"), Utf8Row("wide at the end \u65E5")};
  EXPECT_EQ(Text(TextMode::kUnicode, "last words", true, rows),
            "\n-- \n\u250C\u2500\u2510\n\u2502 \u65E5\u672C \U0001F642 \u2502\n\nkept\u00A0\n"
            "wide at the end \u65E5\n");
  EXPECT_EQ(Text(TextMode::kUnicode, "\r\n", true, {Utf8Row("a ")}), "-- \r\na\r\n");
  // A mark that joins the blank after it makes one glyph ending in a blank.
  ASSERT_LE(Utf8Row("x\u0600 ").size(), 3u);
  EXPECT_EQ(Text(TextMode::kUnicode, "", false, {Utf8Row("x\u0600 ")}), "x\u0600\n");
  EXPECT_EQ(Text(TextMode::kUnicode, "", true, {}), "-- \n");
}

// What PC mode's bytes become in Unicode mode for text that CP437 holds.
std::string Converted(std::string_view pc) {
  std::string out;
  std::size_t at = 0;
  while (at < pc.size()) {
    std::size_t end = pc.find("\r\n", at);
    std::string_view line = pc.substr(at, end - at);
    if (line == "--") {
      out += "-- ";
    } else {
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      for (char c : line) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
    out += '\n';
    at = end + 2;
  }
  return out;
}

TEST(BlockTextTest, ForCp437TextUnicodeModeIsPcModeConverted) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // CP437 bytes
  } cases[] = {
      {"bordered, tag-line",
       {"\xDA\xC4\xC4\xC4\xC2\xC4\xC4\xBF", "\xB3 Jo \xB3 x\xB3", "\xB3    \xB3  \xB3",
        "\xC0\xC4\xC4\xC4\xC1\xC4\xC4\xD9", "  \xAF Pelko 3.30 \xAE   "}},
      {"no border, padded", {"Jos\x82 Mu\xA4oz       ", "  caf\x82 ", "        "}},
      {"7-bit set", {"+---+--+", "| a | b|", "+---+--+"}},
      {"no lines", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<Glyph>> rows;
    for (const std::string& line : c.lines) rows.push_back(Cp437Row(line));
    for (bool cut_line : {false, true}) {
      const std::string pc = Text(TextMode::kPc, "\n", cut_line, rows);
      EXPECT_EQ(Text(TextMode::kUnicode, "\n", cut_line, rows), Converted(pc))
          << c.what << (cut_line ? ", cut line" : "");
    }
  }
}

}  // namespace
}  // namespace pelko::app
