// pelko as built, run from a shell inside tmux at 80 x 25 on copies of the
// shipped example files: what the user sees after each key, what lands in
// the reply, the record and the tag-phrase file, and the terminal given back.
#include <gtest/gtest.h>
#include <locale.h>

#include <chrono>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config/config_record.h"
#include "screen/video_model.h"
#include "support/examples.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
namespace offset = config::offset;
using test_support::Tmux;

const std::string kPelko = std::string(PELKO_BINARY_DIR) + "/pelko";
const std::string kExamples = std::string(PELKO_SOURCE_DIR) + "/examples/pc";

constexpr int kListRow = 14;  // the highlight row, the list's top
constexpr int kListRows = 8;
constexpr int kFirstBlockRow = 3;  // block line 1

// ---- Text as cells ----------------------------------------------------------

// One char32_t per screen cell; tmux gives the cells back as UTF-8.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t u = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) {
      u = u << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out += u;
    i += 1 + extra;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t u : text) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | u >> 6);
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | u >> 12);
      out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// A line of the reply (CP437 bytes) as the cells that show it.
std::u32string FromCp437(std::string_view bytes) {
  std::u32string out;
  for (char c : bytes) out += screen::Cp437ToUnicode(static_cast<uint8_t>(c));
  return out;
}

// count cells of a screen row from column, as UTF-8.
std::string Cells(const std::vector<std::string>& lines, int row, int column, int count) {
  if (row < 0 || row >= static_cast<int>(lines.size())) return "";
  std::u32string cells = DecodeUtf8(lines[row]);
  if (column >= static_cast<int>(cells.size())) return "";
  return EncodeUtf8(std::u32string_view(cells).substr(column, count));
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// ---- Files ------------------------------------------------------------------

std::vector<std::string> CrLfLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    lines.emplace_back(text.substr(from, at - from));
    from = at + 2;
  }
  return lines;
}

// The phrases of a tag-phrase file as pelko reads them: leading blanks
// skipped, blank lines and ";" comments dropped.
std::vector<std::string> Phrases(const std::string& file_text) {
  std::vector<std::string> phrases;
  std::size_t from = 0;
  while (from < file_text.size()) {
    std::size_t end = file_text.find('\n', from);
    if (end == std::string::npos) end = file_text.size();
    std::string line = file_text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == ';') continue;
    phrases.push_back(line.substr(start));
  }
  return phrases;
}

uint16_t Word(const std::string& record, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(record[at]) |
                               static_cast<uint8_t>(record[at + 1]) << 8);
}

std::string FieldText(const std::string& record, std::size_t at) {
  return record.substr(at + 1, static_cast<uint8_t>(record[at]));
}

std::string WithTagLine(std::string record, std::string_view text) {
  record.replace(offset::kTagLine, 79, std::string(79, '\0'));
  record[offset::kTagLine] = static_cast<char>(text.size());
  record.replace(offset::kTagLine + 1, text.size(), text);
  return record;
}

// ---- The fixture ------------------------------------------------------------

class PelkoEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kPelko)) GTEST_SKIP() << kPelko << " is not built";
    for (const char* name : {"PELKO.PKO", "PELKO.SIG", "PELKO.TAG", "REPLY.TXT"}) {
      fs::copy_file(kExamples + "/" + name, dir_.path() / name);
    }
    fs::create_directory(dir_.path() / "state");
    record_ = dir_.Read("PELKO.PKO");
    reply_ = dir_.Read("REPLY.TXT");
    phrases_ = Phrases(dir_.Read("PELKO.TAG"));
    ASSERT_EQ(record_.size(), config::kRecordSize);
    ASSERT_EQ(phrases_.size(), 45u) << "the list keys below expect the shipped list";
  }

  // Types the pelko command line at the shell prompt; waits for the editor
  // unless the run is not expected to show it.
  bool StartPelko(Tmux& tmux, const std::string& arguments, bool editor = true) {
    tmux.RunInShell(test_support::ShellQuoted(kPelko) + " " + arguments, dir_.Path("state"));
    if (!editor) return true;
    bool drawn = tmux.WaitForText("F10-Done");
    EXPECT_TRUE(drawn) << tmux.Capture();
    return drawn && tmux.WaitForQuiet();
  }

  void ExpectTerminalGivenBack(Tmux& tmux, int status = 0) {
    ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
    EXPECT_EQ(tmux.ExitStatus(), status);
    test_support::CursorState cursor = tmux.Cursor();
    EXPECT_FALSE(cursor.alternate_screen);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(tmux.Capture().find("Sig-Block and Tag-Phrase Editor"), std::string::npos)
        << "the user's screen is back\n"
        << tmux.Capture();
  }

  // Polls until the screen, colours included, is the given one.
  static bool WaitForScreen(const Tmux& tmux, const std::string& screen) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tmux.Capture(true) != screen) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Polls until the highlight row shows phrase number top; then the rows
  // under it show the phrases that follow, and the thumb stands where the
  // list position puts it.
  void ExpectListAt(const Tmux& tmux, std::size_t top, const std::vector<std::string>& phrases,
                    const std::string& after) {
    SCOPED_TRACE("after " + after + ", phrase " + std::to_string(top) + " at the top");
    const std::string highlight = Padded(phrases[top - 1].substr(0, 78), 78);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Cells(tmux.Lines(), kListRow, 1, 78) != highlight &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(tmux.WaitForQuiet());
    std::vector<std::string> lines = tmux.Lines();
    ASSERT_EQ(Cells(lines, kListRow, 1, 78), highlight) << tmux.Capture();
    for (int i = 1; i < kListRows; ++i) {
      std::size_t number = top + i;
      std::string expected = number <= phrases.size() ? phrases[number - 1].substr(0, 78) : "";
      EXPECT_EQ(Cells(lines, kListRow + i, 1, 78), Padded(expected, 78)) << "row " << kListRow + i;
    }
    // Only the highlight row is in the select colour (white on green).
    std::vector<std::string> colour_lines;
    {
      std::string colours = tmux.Capture(true);
      for (std::size_t from = 0, end; from < colours.size(); from = end + 1) {
        end = colours.find('\n', from);
        if (end == std::string::npos) end = colours.size();
        colour_lines.push_back(colours.substr(from, end - from));
      }
    }
    ASSERT_GE(colour_lines.size(), static_cast<std::size_t>(kListRow + kListRows));
    EXPECT_NE(colour_lines[kListRow].find("\x1b[42m" + phrases[top - 1].substr(0, 20)),
              std::string::npos)
        << colour_lines[kListRow];
    for (int i = 1; i < kListRows; ++i) {
      EXPECT_EQ(colour_lines[kListRow + i].find("42m"), std::string::npos) << "row " << i;
    }
    int thumb = kListRow + static_cast<int>(7 * top / phrases.size());
    for (int row = kListRow; row < kListRow + kListRows; ++row) {
      EXPECT_EQ(Cells(lines, row, 79, 1), row == thumb ? "█" : "░") << "scroll bar row " << row;
    }
  }

  test_support::TempDir dir_;
  std::string record_;
  std::string reply_;
  std::vector<std::string> phrases_;
};

// ---- The main screen and its keys -------------------------------------------

TEST_F(PelkoEndToEndTest, MainScreenHelpLayoutKeysAndListKeys) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(tmux, "REPLY.TXT PELKO.PKO"));
  EXPECT_TRUE(tmux.Cursor().alternate_screen);
  std::vector<std::string> lines = tmux.Lines();
  EXPECT_NE(lines[1].find("Pelko 3.30"), std::string::npos) << lines[1];
  EXPECT_EQ(
      Cells(lines, 23, 0, 80),
      Padded("  F1-Help  F3-View  F5-ASCII  F6-Size  F7-Tag  F8-Format  F9-Select  F10-Done", 80));
  EXPECT_EQ(Cells(lines, 24, 0, 20), Padded("  Alt-A-Adopt", 20));
  EXPECT_EQ(Cells(lines, 24, 20, 8), "Extended");
  EXPECT_EQ(Cells(lines, 24, 50, 6), "Left  ");
  EXPECT_EQ(Cells(lines, 24, 59, 17), "Tag-Phrase Format");
  // The sig and the current phrase in the block.
  EXPECT_NE(lines[4].find("Mira Kettunen"), std::string::npos) << lines[4];
  EXPECT_NE(lines[4].find(phrases_[0]), std::string::npos) << lines[4];
  ExpectListAt(tmux, 1, phrases_, "the start");

  // F1 shows the help; any key closes it, a command key included, and the
  // screen is as before, colours and all.
  const std::string before_help = tmux.Capture(true);
  tmux.SendKeys("F1");
  ASSERT_TRUE(tmux.WaitForText("Pelko 3.30 Help:")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("Help (This Screen)            F1"));
  EXPECT_TRUE(tmux.WaitForText("Exit without Signing   Shift-F10"));
  EXPECT_TRUE(tmux.WaitForText("Adopt Tag from Reply       Alt-A"));
  tmux.SendKeys("F8");
  EXPECT_TRUE(WaitForScreen(tmux, before_help)) << tmux.Capture();

  // F8 steps the alignment, Shift-F8 turns formatting off.
  tmux.SendKeys("F8");
  ASSERT_TRUE(tmux.WaitForText("Center")) << tmux.Capture();
  lines = tmux.Lines();
  EXPECT_EQ(Cells(lines, 24, 50, 6), "Center");
  EXPECT_EQ(Cells(lines, 24, 59, 17), "Tag-Phrase Format");
  tmux.SendKeys("S-F8");
  ASSERT_TRUE(tmux.WaitForText("Tag-Phrase Format", false)) << tmux.Capture();
  lines = tmux.Lines();
  EXPECT_EQ(Cells(lines, 24, 50, 6), "Center");
  EXPECT_EQ(Cells(lines, 24, 59, 17), std::string(17, ' '));
  EXPECT_EQ(Cells(lines, 24, 20, 8), "Extended");

  // The list keys on 45 phrases: Down and Up by one, PgDn by seven, PgUp by
  // eight, End to the last full window, Home to the first phrase.
  const struct {
    const char* key;
    std::size_t top;
  } kSteps[] = {{"Down", 2}, {"Down", 3},   {"Up", 2},  {"NPage", 9},
                {"End", 38}, {"PPage", 30}, {"Home", 1}};
  for (const auto& step : kSteps) {
    tmux.SendKeys(step.key);
    ExpectListAt(tmux, step.top, phrases_, step.key);
  }
  // Browsing moved the list only: the block still holds the first phrase.
  EXPECT_NE(tmux.Line(4).find(phrases_[0]), std::string::npos) << tmux.Capture();

  tmux.SendKeys("F10");
  ExpectTerminalGivenBack(tmux);
}

TEST_F(PelkoEndToEndTest, F10AppendsExactlyTheBlockShown) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(tmux, "REPLY.TXT PELKO.PKO"));
  // Phrase 3 into the block.
  tmux.SendKeys("Down Down");
  ExpectListAt(tmux, 3, phrases_, "Down Down");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ There are 10 kinds of people")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForQuiet());
  const std::vector<std::string> shown = tmux.Lines();

  tmux.SendKeys("F10");
  ExpectTerminalGivenBack(tmux);

  const std::string reply = dir_.Read("REPLY.TXT");
  ASSERT_TRUE(reply.starts_with(reply_)) << "the reply's own text stays";
  const std::string appended = reply.substr(reply_.size());
  ASSERT_TRUE(appended.starts_with("--\r\n")) << appended;
  ASSERT_TRUE(appended.ends_with("\r\n")) << appended;
  std::vector<std::string> block = CrLfLines(appended.substr(4));
  ASSERT_GE(block.size(), 6u) << appended;
  ASSERT_LE(block.size(), 10u) << appended;
  const int width = static_cast<uint8_t>(record_[offset::kBorderWidth]);
  for (std::size_t i = 0; i < block.size(); ++i) {
    const int row = kFirstBlockRow + static_cast<int>(i);
    EXPECT_EQ(static_cast<int>(block[i].size()), width) << "line " << i + 1;
    EXPECT_EQ(EncodeUtf8(FromCp437(block[i])), Cells(shown, row, 1, width)) << "row " << row;
  }
  // The row under the block is empty: nothing shown was left out.
  const int below = kFirstBlockRow + static_cast<int>(block.size());
  EXPECT_EQ(Cells(shown, below, 1, width), std::string(width, ' ')) << "row " << below;
  EXPECT_NE(appended.find("Mira Kettunen"), std::string::npos);
  EXPECT_NE(appended.find("There are 10 kinds of people"), std::string::npos);

  const std::string stored = dir_.Read("PELKO.PKO");
  ASSERT_EQ(stored.size(), config::kRecordSize);
  EXPECT_EQ(Word(stored, offset::kPhraseNumber), 3);
  EXPECT_EQ(dir_.Read("PELKO.TAG"), test_support::TempDir::ReadFileBytes(kExamples + "/PELKO.TAG"))
      << "no phrase changed";
}

TEST_F(PelkoEndToEndTest, EscThenNKeepsComposingShiftF10ThenYLeavesUnsigned) {
  std::string record = record_;
  record[offset::kStatusColor] = 0;  // replaced on loading, stored so
  dir_.Write("PELKO.PKO", record);
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(tmux, "REPLY.TXT PELKO.PKO"));
  const std::string question = "Do you want to exit without adding a sig-block? (Y/N)";

  const std::string before = tmux.Capture(true);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText(question)) << tmux.Capture();
  tmux.SendText("n");
  ASSERT_TRUE(WaitForScreen(tmux, before)) << tmux.Capture();

  // Still composing: phrase 3 into the block, formatting off.
  tmux.SendKeys("Down Down");
  ExpectListAt(tmux, 3, phrases_, "Down Down");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ There are 10 kinds of people")) << tmux.Capture();
  tmux.SendKeys("S-F8");
  ASSERT_TRUE(tmux.WaitForText("Tag-Phrase Format", false)) << tmux.Capture();

  tmux.SendKeys("S-F10");
  ASSERT_TRUE(tmux.WaitForText(question)) << tmux.Capture();
  tmux.SendText("y");
  ExpectTerminalGivenBack(tmux);

  EXPECT_EQ(dir_.Read("REPLY.TXT"), reply_) << "nothing appended";
  const std::string stored = dir_.Read("PELKO.PKO");
  ASSERT_EQ(stored.size(), config::kRecordSize);
  EXPECT_EQ(static_cast<uint8_t>(stored[offset::kStatusColor]), 0x70);
  EXPECT_EQ(Word(stored, offset::kPhraseNumber), 3);
  EXPECT_EQ(static_cast<uint8_t>(stored[offset::kFormatOn]), config::kFlagOff);
}

TEST_F(PelkoEndToEndTest, OptionASignsAtOnce) {
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(tmux, "REPLY.TXT PELKO.PKO -a", false));
  ExpectTerminalGivenBack(tmux);

  const std::string reply = dir_.Read("REPLY.TXT");
  ASSERT_TRUE(reply.starts_with(reply_ + "--\r\n")) << reply;
  std::vector<std::string> block = CrLfLines(reply.substr(reply_.size() + 4));
  ASSERT_GE(block.size(), 6u);
  const std::size_t width = static_cast<uint8_t>(record_[offset::kBorderWidth]);
  for (const std::string& line : block) EXPECT_EQ(line.size(), width) << line;
  EXPECT_NE(block[1].find("Mira Kettunen"), std::string::npos) << block[1];
  EXPECT_NE(block.back().find("Signed, sealed, and only slightly witty."), std::string::npos)
      << block.back();
  const uint16_t picked = Word(dir_.Read("PELKO.PKO"), offset::kPhraseNumber);
  EXPECT_GE(picked, 1);
  EXPECT_LE(picked, phrases_.size());
}

// pelko-setup saves while pelko is open on the same record: the end of the
// run writes only what the run changed, so the set-up's change stays.
TEST_F(PelkoEndToEndTest, ASetupSaveWhilePelkoIsOpenIsKept) {
  const std::string setup = std::string(PELKO_BINARY_DIR) + "/pelko-setup";
  if (!fs::exists(setup)) GTEST_SKIP() << setup << " is not built";
  Tmux pelko(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(pelko, "REPLY.TXT PELKO.PKO"));

  const bool cut_line = record_[offset::kCutLineOn] != 0;
  test_support::TmuxOptions options;
  options.command = "cd " + test_support::ShellQuoted(dir_.path().string()) + " && " +
                    test_support::ShellQuoted(setup) + "; echo EXIT=$?; sleep 60";
  Tmux tmux(options);
  ASSERT_TRUE(tmux.WaitForText("PELKO")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Signature ...")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText(cut_line ? "Cut-Line  On" : "Cut-Line  Off")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText(cut_line ? "Cut-Line  Off" : "Cut-Line  On")) << tmux.Capture();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Cut-Line", false)) << tmux.Capture();
  tmux.SendKeys("End Enter");
  ASSERT_TRUE(tmux.WaitForText("Save Changes")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0")) << tmux.Capture();

  // pelko goes on: phrase 3, then leaves without signing.
  pelko.SendKeys("Down Down");
  ExpectListAt(pelko, 3, phrases_, "Down Down");
  pelko.SendKeys("Enter");
  ASSERT_TRUE(pelko.WaitForText("│ There are 10 kinds of people")) << pelko.Capture();
  pelko.SendKeys("S-F10");
  ASSERT_TRUE(pelko.WaitForText("Do you want to exit without adding a sig-block? (Y/N)"))
      << pelko.Capture();
  pelko.SendText("y");
  ExpectTerminalGivenBack(pelko);

  const std::string stored = dir_.Read("PELKO.PKO");
  ASSERT_EQ(stored.size(), config::kRecordSize);
  EXPECT_EQ(static_cast<uint8_t>(stored[offset::kCutLineOn]),
            cut_line ? config::kFlagOff : config::kFlagOn)
      << "the run put the old cut line back";
  EXPECT_EQ(FieldText(stored, offset::kVersion), "3.30");
  EXPECT_EQ(static_cast<uint8_t>(stored[offset::kReserved248]), 0x80);
  EXPECT_EQ(Word(stored, offset::kPhraseNumber), 3);
}

// ---- The chooser and the commands on phrases, reply and sig -----------------

TEST_F(PelkoEndToEndTest, ChooserListsNewestFirstThenAddPhraseAndSign) {
  const std::string mail =
      dir_.Write("cfg/MAIL.PKO", WithTagLine(record_, "Sent from the mail desk"));
  const std::string news =
      dir_.Write("cfg/NEWS.PKO", WithTagLine(record_, "Posted to the news desk"));
  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(mail, now - std::chrono::hours(48));
  fs::last_write_time(news, now - std::chrono::hours(24));
  const std::string news_bytes = dir_.Read("cfg/NEWS.PKO");

  Tmux tmux(Tmux::Shell(dir_.path().string()));
  StartPelko(tmux, "REPLY.TXT cfg/", false);
  ASSERT_TRUE(tmux.WaitForText("Choose a configuration file or hit <ESC> to quit"))
      << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("MAIL")) << tmux.Capture();
  std::string screen = tmux.Capture();
  ASSERT_NE(screen.find("│NEWS    │"), std::string::npos) << screen;
  ASSERT_NE(screen.find("│MAIL    │"), std::string::npos) << screen;
  EXPECT_LT(screen.find("│NEWS    │"), screen.find("│MAIL    │")) << "newest first\n" << screen;
  // The older one, by Down and Enter.
  tmux.SendKeys("Down Enter");
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("Sent from the mail desk")) << tmux.Capture();

  const std::string added = "Tests pass on Tuesdays.";
  tmux.SendKeys("F2");
  ASSERT_TRUE(tmux.WaitForText("Add Tag-Phrase:")) << tmux.Capture();
  tmux.SendText(added);
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ " + added)) << tmux.Capture();
  std::vector<std::string> with_added = phrases_;
  with_added.push_back(added);
  // The new phrase alone in the highlight row.
  ExpectListAt(tmux, with_added.size(), with_added, "F2");

  tmux.SendKeys("F10");
  ExpectTerminalGivenBack(tmux);

  const std::string reply = dir_.Read("REPLY.TXT");
  ASSERT_TRUE(reply.starts_with(reply_ + "--\r\n")) << reply;
  const std::string appended = EncodeUtf8(FromCp437(reply.substr(reply_.size())));
  EXPECT_NE(appended.find("│ " + added), std::string::npos) << appended;
  EXPECT_NE(appended.find("Sent from the mail desk"), std::string::npos) << appended;

  const std::string tag_file = dir_.Read("PELKO.TAG");
  EXPECT_EQ(Phrases(tag_file), with_added);
  EXPECT_TRUE(tag_file.ends_with(added + "\r\n")) << "the new phrase last";

  const std::string stored = dir_.Read("cfg/MAIL.PKO");
  ASSERT_EQ(stored.size(), config::kRecordSize);
  EXPECT_EQ(Word(stored, offset::kPhraseNumber), with_added.size());
  EXPECT_EQ(dir_.Read("cfg/NEWS.PKO"), news_bytes) << "the one not chosen stays";
}

// Mend: two runs open on the same tag-phrase file each wrote the whole list
// they had loaded, so the one that ended last lost the other's phrases. Now
// each applies its own changes to the file as it is when it ends, taking
// turns under the file's lock; both end at once here.
TEST_F(PelkoEndToEndTest, TwoRunsAddingPhrasesAtOnceKeepBoth) {
  // A configuration of its own, alone in its directory (two side by side
  // would bring up the chooser); its phrase file is the same PELKO.TAG.
  fs::create_directory(dir_.path() / "second");
  fs::copy_file(dir_.path() / "PELKO.PKO", dir_.path() / "second" / "PELKO.PKO");
  fs::copy_file(dir_.path() / "REPLY.TXT", dir_.path() / "SECOND.TXT");
  fs::create_directory(dir_.path() / "state2");
  const std::string original = dir_.Read("PELKO.TAG");

  Tmux first(Tmux::Shell(dir_.path().string()));
  Tmux second(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(first, "REPLY.TXT PELKO.PKO"));
  second.RunInShell(test_support::ShellQuoted(kPelko) + " SECOND.TXT second/PELKO.PKO",
                    dir_.Path("state2"));
  ASSERT_TRUE(second.WaitForText("F10-Done")) << second.Capture();
  ASSERT_TRUE(second.WaitForQuiet());

  const std::string mine = "Added by the first run.";
  const std::string theirs = "Added by the second run.";
  for (auto [tmux, added] : {std::pair{&first, mine}, std::pair{&second, theirs}}) {
    tmux->SendKeys("F2");
    ASSERT_TRUE(tmux->WaitForText("Add Tag-Phrase:")) << tmux->Capture();
    tmux->SendText(added);
    tmux->SendKeys("Enter");
    ASSERT_TRUE(tmux->WaitForText("│ " + added)) << tmux->Capture();
  }
  first.SendKeys("F10");
  second.SendKeys("F10");
  ExpectTerminalGivenBack(first);
  ExpectTerminalGivenBack(second);

  // Every byte of the file stays, its comments too; the two phrases follow,
  // in the order the runs ended.
  const std::string now = dir_.Read("PELKO.TAG");
  EXPECT_TRUE(now == original + mine + "\r\n" + theirs + "\r\n" ||
              now == original + theirs + "\r\n" + mine + "\r\n")
      << now.substr(now.size() > 200 ? now.size() - 200 : 0);
}

TEST_F(PelkoEndToEndTest, SearchViewReplyAndLoadAnotherSig) {
  dir_.Write("SECOND-DESK.SIG", "Jonas Berg\r\nSecond Desk\r\n");
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(tmux, "REPLY.TXT PELKO.PKO"));

  // Shift-F9 finds a phrase, case aside: it goes into the block and the list.
  tmux.SendKeys("S-F9");
  ASSERT_TRUE(tmux.WaitForText("Search Tag-Phrases for Text:")) << tmux.Capture();
  tmux.SendText("POCKET calc");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ My other computer is a pocket")) << tmux.Capture();
  ExpectListAt(tmux, 4, phrases_, "the search");

  // A text in no phrase: the message box, closed by Esc only.
  tmux.SendKeys("S-F9");
  ASSERT_TRUE(tmux.WaitForText("Search Tag-Phrases for Text:")) << tmux.Capture();
  tmux.SendText("no such words anywhere");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Text not found: Press <ESC>")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForQuiet());
  EXPECT_EQ(Cells(tmux.Lines(), 9, 26, 27), "Text not found: Press <ESC>") << tmux.Capture();
  tmux.SendKeys("Enter");
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForText("Text not found", false)) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("│ My other computer is a pocket"), std::string::npos)
      << "the current phrase stays";

  // F3: the head and the tail of the reply; any key closes the view.
  ASSERT_TRUE(tmux.WaitForQuiet());
  const std::string before_view = tmux.Capture(true);
  tmux.SendKeys("F3");
  ASSERT_TRUE(tmux.WaitForText(" Head of REPLY.TXT ")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText(" Tail of REPLY.TXT ")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForQuiet());
  std::vector<std::string> reply_lines = CrLfLines(reply_);
  ASSERT_EQ(reply_lines.size(), 14u);
  std::vector<std::string> lines = tmux.Lines();
  for (int i = 0; i < 10; ++i) {
    const std::string& head = reply_lines[i];
    const std::string& tail = reply_lines[reply_lines.size() - 10 + i];
    EXPECT_EQ(Cells(lines, 2 + i, 1, 76), Padded(head, 76)) << "head line " << i + 1;
    EXPECT_EQ(Cells(lines, 13 + i, 1, 76), Padded(tail, 76)) << "tail line " << i + 1;
  }
  tmux.SendText("x");
  ASSERT_TRUE(WaitForScreen(tmux, before_view)) << tmux.Capture();

  // F4: another sig by name; the block shows it.
  tmux.SendKeys("F4");
  ASSERT_TRUE(tmux.WaitForText("Load Sig:")) << tmux.Capture();
  tmux.SendText("SECOND-DESK.SIG");  // longer than the name shown, which it overwrites
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("│ Jonas Berg")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("Mira Kettunen", false)) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("│ Second Desk"), std::string::npos);
  EXPECT_NE(tmux.Capture().find("│ My other computer is a pocket"), std::string::npos);

  tmux.SendKeys("F10");
  ExpectTerminalGivenBack(tmux);
  const std::string appended = dir_.Read("REPLY.TXT").substr(reply_.size());
  EXPECT_NE(appended.find("Jonas Berg"), std::string::npos) << appended;
  EXPECT_EQ(appended.find("Mira Kettunen"), std::string::npos) << appended;
  EXPECT_NE(appended.find("My other computer is a pocket"), std::string::npos) << appended;
  const std::string stored = dir_.Read("PELKO.PKO");
  EXPECT_TRUE(FieldText(stored, offset::kSigFile).ends_with("/SECOND-DESK.SIG"))
      << FieldText(stored, offset::kSigFile);
}

// Alt-A offers the reply's quoted lines, the last first, the tag-line mark
// taken off; Enter adds the highlighted one as the last phrase.
TEST_F(PelkoEndToEndTest, AltAAdoptsAQuotedTagLine) {
  const std::string quoting =
      "Bob wrote:\r\n"
      "> Did the new server arrive?\r\n"
      "> It did, and it weighs a ton.\r\n"
      "> ... Never trust a computer you can't lift\r\n"
      "\r\n"
      "Then keep it.\r\n";
  dir_.Write("QUOTING.TXT", quoting);
  const std::string adopted = "Never trust a computer you can't lift";
  Tmux tmux(Tmux::Shell(dir_.path().string()));
  ASSERT_TRUE(StartPelko(tmux, "QUOTING.TXT PELKO.PKO"));
  tmux.SendKeys("M-a");
  ASSERT_TRUE(tmux.WaitForText(" Adopt Tag-Phrase: ")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("It did, and it weighs a ton.")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForQuiet());
  std::vector<std::string> lines = tmux.Lines();
  EXPECT_EQ(Cells(lines, 5, 1, 78), "│ " + Padded(adopted, 75) + "│") << tmux.Capture();
  EXPECT_EQ(Cells(lines, 6, 3, 28), "It did, and it weighs a ton.");
  EXPECT_EQ(Cells(lines, 7, 3, 26), "Did the new server arrive?");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitForText("Adopt Tag-Phrase:", false)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("│ " + adopted)) << tmux.Capture();
  std::vector<std::string> with_adopted = phrases_;
  with_adopted.push_back(adopted);
  ExpectListAt(tmux, with_adopted.size(), with_adopted, "Alt-A");

  tmux.SendKeys("F10");
  ExpectTerminalGivenBack(tmux);
  const std::string tag_file = dir_.Read("PELKO.TAG");
  EXPECT_EQ(Phrases(tag_file), with_adopted);
  EXPECT_TRUE(tag_file.ends_with(adopted + "\r\n")) << "the adopted phrase last";
  const std::string appended =
      EncodeUtf8(FromCp437(dir_.Read("QUOTING.TXT").substr(quoting.size())));
  EXPECT_NE(appended.find("│ " + adopted), std::string::npos) << appended;
}

// ---- Text of any script on the screen ----------------------------------------

// wcwidth in the C library's UTF-8 locale, as tmux counts.
int CWidth(char32_t u) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) return u < 0x80 ? 1 : -1;
  const locale_t before = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(u));
  uselocale(before);
  freelocale(utf8);
  return width;
}

// The column of every code point of a captured row as tmux's grid has it:
// each cell as wide as the C library says, the code points of no width and
// those right after a joiner in the cell before.
std::vector<int> ColumnsOf(std::string_view line) {
  std::vector<int> columns;
  int column = 0;
  bool after_joiner = false;
  for (char32_t u : DecodeUtf8(line)) {
    columns.push_back(column);
    const int own = after_joiner ? 0 : CWidth(u);
    if (own > 0) column += own;
    after_joiner = u == 0x200D;
  }
  columns.push_back(column);
  return columns;
}

// The columns of the vertical lines of frames in a captured row.
std::vector<int> FrameColumns(std::string_view line) {
  const std::u32string lines = U"\u2502\u250C\u2510\u2514\u2518\u252C\u2534\u251C\u2524";
  const std::u32string text = DecodeUtf8(line);
  const std::vector<int> columns = ColumnsOf(line);
  std::vector<int> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lines.find(text[i]) != std::u32string::npos) found.push_back(columns[i]);
  }
  return found;
}

// Clusters whose widths the libraries disagree on, or whose later parts have
// width, in the sig and the phrases: every frame's right edge stays in its
// column on every row, as the terminal draws them.
TEST(PelkoUnicodeScreenTest, TheFramesRightEdgeStaysInItsColumn) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!fs::exists(kPelko)) GTEST_SKIP() << kPelko << " is not built";
  test_support::TempDir dir;
  test_support::CopyExamples(dir, {"PELKO.PKO", "REPLY.TXT"});
  fs::create_directory(dir.path() / "state");
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  dir.Write("PELKO.SIG", "Mira " + family +
                             " family\n"
                             "\u4DC0 \u0915\u093F \U0001F44D\U0001F3FD\n"
                             "\u2764\uFE0F \U0001F1EB\U0001F1EE e\u0301 \U0001FA75\n");
  dir.Write("PELKO.TAG", "Fam " + family +
                             " x \U0001F44D\U0001F3FD \u4DC0 \U0001FA75 \u0915\u093F\n"
                             "\u2764\uFE0F and \U0001F1EB\U0001F1EE\n"
                             "e\u0301t\u00E9 \U0001FA75\U0001FA75 " +
                             family + family + "\n");
  Tmux tmux(Tmux::Shell(dir.path().string()));
  tmux.RunInShell(test_support::ShellQuoted(kPelko) + " REPLY.TXT PELKO.PKO", dir.Path("state"));
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForQuiet());
  for (const char* key : {"", "Down", "Down"}) {
    if (*key != '\0') {
      tmux.SendKeys(key);
      ASSERT_TRUE(tmux.WaitForQuiet());
    }
    SCOPED_TRACE(std::string("after \"") + key + "\"");
    const std::vector<std::string> lines = tmux.Lines();
    ASSERT_GE(lines.size(), 25u) << tmux.Capture();
    // The block's frame, its rows from the top line to the bottom one.
    const std::vector<int> block = FrameColumns(lines[kFirstBlockRow]);
    ASSERT_GE(block.size(), 4u) << lines[kFirstBlockRow];
    for (int row = kFirstBlockRow; row <= kFirstBlockRow + 4; ++row) {
      EXPECT_EQ(FrameColumns(lines[row]), block) << "row " << row << ": " << lines[row];
    }
    // Every row ends in the screen's right edge, the list's rows included.
    for (int row = 0; row < 23; ++row) {
      EXPECT_EQ(ColumnsOf(lines[row]).back(), 80) << "row " << row << ": " << lines[row];
    }
    // The family in its parts, as the model counts it: tmux would draw the
    // joined sequence in two columns.
    EXPECT_NE(tmux.Capture().find("\U0001F468\U0001F469\U0001F467"), std::string::npos)
        << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("\U0001F44D\U0001F3FD"), std::string::npos);
    EXPECT_NE(tmux.Capture().find("\u0915\u093F"), std::string::npos);
  }
  tmux.SendKeys("F10");
  ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
  // The block as signed holds every code point.
  const std::string reply = dir.Read("REPLY.TXT");
  EXPECT_NE(reply.find("Mira " + family + " family"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\U0001FA75"), std::string::npos) << reply;
}

// In a locale whose character set is not UTF-8 the screen is drawn in that
// set: the frame in the terminal's line-drawing set, '?' for each cluster
// ASCII lacks, and no byte of UTF-8 (tmux would show it as the cluster).
TEST(PelkoUnicodeScreenTest, ALocaleWithoutUtf8GetsNoUtf8) {
  if (!test_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  if (!fs::exists(kPelko)) GTEST_SKIP() << kPelko << " is not built";
  test_support::TempDir dir;
  test_support::CopyExamples(dir, {"PELKO.PKO", "REPLY.TXT"});
  fs::create_directory(dir.path() / "state");
  dir.Write("PELKO.SIG", "Mira \u65E5\u672C family\n");
  dir.Write("PELKO.TAG", "Fam \U0001F44D\U0001F3FD x \u00E9t\u00E9\n");
  Tmux tmux(Tmux::Shell(dir.path().string()));
  tmux.RunInShell("env LC_ALL=C " + test_support::ShellQuoted(kPelko) + " REPLY.TXT PELKO.PKO",
                  dir.Path("state"));
  ASSERT_TRUE(tmux.WaitForText("F10-Done")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForQuiet());
  const std::vector<std::string> lines = tmux.Lines();
  ASSERT_GE(lines.size(), 25u) << tmux.Capture();
  for (int row = 0; row < 23; ++row) {
    EXPECT_EQ(ColumnsOf(lines[row]).back(), 80) << "row " << row << ": " << lines[row];
  }
  const std::string screen = tmux.Capture();
  // tmux gives a cell of the line-drawing set back as the set's letter.
  EXPECT_EQ(lines[0].rfind("lqqq", 0), 0u) << "the frame: " << screen;
  // A '?' and a blank for each wide glyph.
  EXPECT_NE(screen.find("Mira ? ?  family"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Fam ? ?  x ?t?"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("\U0001F44D"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("\u65E5"), std::string::npos) << screen;
  tmux.SendKeys("F10");
  ASSERT_TRUE(tmux.WaitForPrompt()) << tmux.Capture();
  // The block as signed is UTF-8 all the same: it goes to the reply.
  EXPECT_NE(dir.Read("REPLY.TXT").find("\u65E5\u672C"), std::string::npos);
}

}  // namespace
}  // namespace pelko
