// What a user gets: the manual pages (lint clean, every editor key named),
// the tree that `cmake --install` builds under a prefix, and a new user's
// first signed reply done the way the README tells it, inside tmux.
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/glyph_text.h"
#include "config/config_record.h"
#include "editor/key_table.h"
#include "support/installed_files.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "support/tmux.h"

namespace pelko {
namespace {

namespace fs = std::filesystem;
namespace offset = config::offset;
using test_support::Tmux;

const std::string kSourceDir = PELKO_SOURCE_DIR;
const std::string kBinaryDir = PELKO_BINARY_DIR;

using test_support::CommandResult;
using test_support::RunCommand;
using test_support::ShellQuoted;

bool HaveCommand(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

const std::vector<std::string> kManualPages = {"docs/man/pelko.1", "docs/man/pelko-setup.1",
                                               "docs/man/pelko-import.1", "docs/man/pelko-edit.1"};

// ---- Manual pages ---------------------------------------------------------

TEST(ManualPages, GroffFindsNothingToWarnAbout) {
  ASSERT_TRUE(HaveCommand("groff")) << "groff is missing: scripts/install-deps installs it";
  for (const std::string& page : kManualPages) {
    CommandResult result =
        RunCommand("groff -ww -t -man -Tutf8 -z " + ShellQuoted(kSourceDir + "/" + page) + " 2>&1");
    EXPECT_EQ(result.status, 0) << page;
    EXPECT_EQ(result.output, "") << page;
  }
}

TEST(ManualPages, MandocFindsNothingAboveStyle) {
  ASSERT_TRUE(HaveCommand("mandoc")) << "mandoc is missing: scripts/install-deps installs it";
  for (const std::string& page : kManualPages) {
    CommandResult result =
        RunCommand("mandoc -T lint -W warning " + ShellQuoted(kSourceDir + "/" + page) + " 2>&1");
    EXPECT_EQ(result.status, 0) << page;
    EXPECT_EQ(result.output, "") << page;
  }
}

// The page as plain text, with words that a line break split after a hyphen
// joined again.
std::string RenderedText(const std::string& page) {
  std::string text = RunCommand("groff -t -man -Tascii -P-cbou " +
                                ShellQuoted(kSourceDir + "/" + page) + " 2>/dev/null")
                         .output;
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '\n') {
      joined += '-';
      i += 2;
      while (i < text.size() && text[i] == ' ') ++i;
      --i;
    } else {
      joined += text[i];
    }
  }
  return joined;
}

// Every run of blanks and line ends made one blank, none at either end.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (!blank) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool IsNamePart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// Does the text hold the name as a word of its own ("F1" not inside "F10",
// "Left" not inside "Ctrl-Left")?
bool NamesWord(const std::string& text, const std::string& name) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    bool starts = at == 0 || !IsNamePart(text[at - 1]);
    std::size_t end = at + name.size();
    bool ends = end == text.size() || !IsNamePart(text[end]);
    if (starts && ends) return true;
  }
  return false;
}

TEST(ManualPages, PelkoNamesEveryKeyOfTheEditor) {
  ASSERT_TRUE(HaveCommand("groff")) << "groff is missing: scripts/install-deps installs it";
  std::string text = RenderedText("docs/man/pelko.1");
  std::size_t keys = text.find("\nKEYS\n");
  std::size_t files = text.find("\nFILES\n");
  ASSERT_NE(keys, std::string::npos) << text;
  ASSERT_NE(files, std::string::npos) << text;
  std::string section = text.substr(keys, files - keys);
  std::vector<std::string_view> names = {"Enter", "Esc"};  // read by the editor's loop itself
  for (const editor::KeyCommand& command : editor::EditorKeyTable()) {
    names.push_back(command.key_name);
  }
  for (std::string_view key : names) {
    EXPECT_TRUE(NamesWord(section, std::string(key))) << key << "\n" << section;
  }
}

// The page as plain text on long lines without hyphenation, every run of
// blanks and line ends made one blank, so that a recipe reads as typed.
std::string FlatText(const std::string& page) {
  return Collapsed(RunCommand("groff -t -man -Tascii -rHY=0 -rLL=250n -P-cbou " +
                              ShellQuoted(kSourceDir + "/" + page) + " 2>/dev/null")
                       .output);
}

// The lines of the README's plain code blocks (not those of a script, whose
// fence names its language) from the heading from to the heading to.
std::vector<std::string> ReadmeBlockLines(const std::string& from, const std::string& to) {
  const std::string readme = test_support::TempDir::ReadFileBytes(kSourceDir + "/README.md");
  const std::size_t start = readme.find("\n" + from + "\n");
  const std::size_t end = readme.find("\n" + to + "\n", start);
  EXPECT_NE(start, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  std::vector<std::string> lines;
  if (start == std::string::npos || end == std::string::npos) return lines;
  std::istringstream section(readme.substr(start, end - start));
  enum { kText, kPlain, kScript } where = kText;
  for (std::string line; std::getline(section, line);) {
    if (line.starts_with("```")) {
      where = where != kText ? kText : line == "```" ? kPlain : kScript;
    } else if (where == kPlain && !line.empty()) {
      lines.push_back(Collapsed(line));
    }
  }
  return lines;
}

// Every reader's line the README gives is in the manual pages as it stands
// there: pelko(1) has both ways, pelko-edit(1) the editor's.
TEST(ManualPages, HoldTheReadmesReaderRecipes) {
  ASSERT_TRUE(HaveCommand("groff")) << "groff is missing: scripts/install-deps installs it";
  const std::string pelko = FlatText("docs/man/pelko.1");
  const std::string edit = FlatText("docs/man/pelko-edit.1");
  const std::vector<std::string> wrapper =
      ReadmeBlockLines("### The editor wrapper", "### The signature command");
  const std::vector<std::string> command =
      ReadmeBlockLines("### The signature command", "## The keys");
  EXPECT_GE(wrapper.size(), 4u);
  EXPECT_GE(command.size(), 4u);
  for (const std::string& line : wrapper) {
    EXPECT_NE(pelko.find(line), std::string::npos) << "pelko(1) lacks: " << line;
    EXPECT_NE(edit.find(line), std::string::npos) << "pelko-edit(1) lacks: " << line;
  }
  for (const std::string& line : command) {
    EXPECT_NE(pelko.find(line), std::string::npos) << "pelko(1) lacks: " << line;
  }
}

// ---- The install tree -----------------------------------------------------

bool TunedTree() {
  std::string cache = test_support::TempDir::ReadFileBytes(kBinaryDir + "/CMakeCache.txt");
  return cache.find("PELKO_TUNED:BOOL=ON") != std::string::npos &&
         RunCommand("uname -m").output == "x86_64\n";
}

// What the README lists, relative to the prefix.
std::set<std::string> ExpectedTree() {
  if (TunedTree()) return {"bin/pelko-v3"};
  return test_support::BaselineInstallFiles();
}

std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  std::error_code ec;
  for (auto& entry : fs::recursive_directory_iterator(root, ec)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// cmake --install of this build tree into prefix; empty on success, else
// what cmake said.
std::string InstallInto(const fs::path& prefix) {
  CommandResult result = RunCommand("cmake --install " + ShellQuoted(kBinaryDir) + " --prefix " +
                                    ShellQuoted(prefix.string()) + " 2>&1");
  return result.status == 0 ? "" : result.output;
}

std::string MainProgramName() {
  return TunedTree() ? "pelko-v3" : "pelko";
}

bool TunedBuildRunsHere() {
  return RunCommand(
             "/lib64/ld-linux-x86-64.so.2 --help 2>/dev/null | grep -q 'x86-64-v3 (supported'")
             .status == 0;
}

TEST(Install, GivesTheTreeTheReadmeLists) {
  if (!fs::exists(kBinaryDir + "/pelko")) GTEST_SKIP() << "pelko is not built";
  test_support::TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  ASSERT_EQ(InstallInto(prefix), "");

  std::set<std::string> expected = ExpectedTree();
  EXPECT_EQ(FilesUnder(prefix), expected);
  for (const std::string& file : expected) {
    if (file.rfind("bin/", 0) != 0) continue;
    fs::perms perms = fs::status(prefix / file).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << file;
  }

  // The README names every installed file.
  std::string readme = test_support::TempDir::ReadFileBytes(kSourceDir + "/README.md");
  for (const std::string& file : expected) {
    EXPECT_TRUE(NamesWord(readme, file)) << file << " is not in README.md";
  }
}

TEST(Install, InstalledProgramsRunFromThePrefix) {
  if (!fs::exists(kBinaryDir + "/pelko")) GTEST_SKIP() << "pelko is not built";
  if (TunedTree() && !TunedBuildRunsHere()) GTEST_SKIP() << "this processor cannot run it";
  test_support::TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  ASSERT_EQ(InstallInto(prefix), "");
  fs::path bin = prefix / "bin";

  CommandResult usage =
      RunCommand(ShellQuoted((bin / MainProgramName()).string()) + " </dev/null 2>&1");
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.output, "Usage: Pelko replyfile configfile [-options]\n");
  if (TunedTree()) return;

  CommandResult import_usage =
      RunCommand(ShellQuoted((bin / "pelko-import").string()) + " </dev/null 2>&1");
  EXPECT_EQ(import_usage.status, 2);
  EXPECT_EQ(import_usage.output, "Usage: pelko-import [--dry-run] CONFIG SOURCE...\n");

  // No configuration file in the directory: pelko-setup ends at once, saying so.
  fs::create_directories(dir.path() / "empty");
  CommandResult setup =
      RunCommand("cd " + ShellQuoted((dir.path() / "empty").string()) + " && " +
                 ShellQuoted((bin / "pelko-setup").string()) + " </dev/null 2>&1");
  EXPECT_EQ(setup.status, 0) << setup.output;
  EXPECT_EQ(setup.output, "pelko-setup: no configuration file (448 bytes) matches " +
                              fs::canonical(dir.path() / "empty").string() + "/*.PKO\n");

  CommandResult wrapper =
      RunCommand(ShellQuoted((bin / "pelko-edit").string()) + " </dev/null 2>&1");
  EXPECT_EQ(wrapper.status, 2);
  EXPECT_EQ(wrapper.output, "Usage: pelko-edit [editor-arguments...] file\n");
}

// ---- A new user, inside tmux ------------------------------------------------

// An 80 x 25 session running the shell command line.
test_support::TmuxOptions ShellSession(std::string command) {
  test_support::TmuxOptions options;
  options.command = std::move(command);
  return options;
}

// A ShortString field of the record.
std::string FieldText(const std::string& record, std::size_t at) {
  return record.substr(at + 1, static_cast<unsigned char>(record[at]));
}

// The first line of a sig file as pelko reads it in Unicode mode: up to the
// first line end.
std::string FirstSigLine(const std::string& sig) {
  return sig.substr(0, sig.find_first_of("\r\n"));
}

std::vector<std::string> LfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  return lines;
}

bool IsUtf8(const std::string& text) {
  return ToUtf8(SplitGlyphs(text, InvalidByte::kReplacement)) ==
         ToUtf8(SplitGlyphs(text, InvalidByte::kCp437));
}

TEST(NewUser, SignsAReplyTheWayTheReadmeSays) {
  if (!HaveCommand("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!fs::exists(kBinaryDir + "/pelko")) GTEST_SKIP() << "pelko is not built";
  if (TunedTree()) GTEST_SKIP() << "a new user starts from the baseline install";
  test_support::TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  ASSERT_EQ(InstallInto(prefix), "");
  const std::string environment = "env HOME=" + ShellQuoted((dir.path() / "home").string()) +
                                  " PATH=" + ShellQuoted((prefix / "bin").string()) + ":\"$PATH\" ";

  // First set-up: the shipped files copied into ~/.pelko/ (cp
  // PREFIX/share/pelko/PELKO.*), then pelko-setup run there points the record
  // at the copies.
  fs::path own = dir.path() / "home" / ".pelko";
  fs::create_directories(own);
  for (auto& entry : fs::directory_iterator(prefix / "share" / "pelko")) {
    if (entry.path().filename().string().starts_with("PELKO.")) {
      fs::copy_file(entry.path(), own / entry.path().filename());
    }
  }
  {
    Tmux setup(ShellSession("cd " + ShellQuoted(own.string()) + " && " + environment +
                            "pelko-setup; echo EXIT=$?; sleep 60"));
    ASSERT_TRUE(setup.WaitForText("Choose a configuration file or hit <ESC> to quit"))
        << setup.Capture();
    setup.SendKeys("Enter");
    ASSERT_TRUE(setup.WaitForText("Signature ...")) << setup.Capture();
    const struct {
      const char* menu_item_keys;  // from the main menu to the page
      const char* prompt;
      const char* file;
    } kFiles[] = {{"Enter", "Enter path and name of Signature file:", "PELKO.SIG"},
                  {"Down Enter", "Enter path and name of TagPhrase file:", "PELKO.TAG"}};
    for (const auto& f : kFiles) {
      setup.SendKeys(f.menu_item_keys);
      ASSERT_TRUE(setup.WaitForText("Change File")) << f.file << "\n" << setup.Capture();
      setup.SendKeys("Down Enter");
      ASSERT_TRUE(setup.WaitForText(f.prompt)) << setup.Capture();
      // The shipped name stands; Enter stores it as the full path of the copy.
      setup.SendKeys("Enter");
      ASSERT_TRUE(setup.WaitForText(f.prompt, false)) << setup.Capture();
      setup.SendKeys("Escape");
      ASSERT_TRUE(setup.WaitForText("Change File", false)) << setup.Capture();
    }
    setup.SendKeys("End Enter");
    ASSERT_TRUE(setup.WaitForText("Save Changes")) << setup.Capture();
    setup.SendKeys("Enter");
    ASSERT_TRUE(setup.WaitForText("EXIT=0")) << setup.Capture();
  }
  std::string record = test_support::TempDir::ReadFileBytes((own / "PELKO.PKO").string());
  ASSERT_EQ(record.size(), config::kRecordSize);
  // Unicode mode, the shipped record's: the names as typed, in full.
  EXPECT_NE(record[offset::kUnicodeOn], 0);
  EXPECT_EQ(FieldText(record, offset::kSigFile), (own / "PELKO.SIG").string());
  EXPECT_EQ(FieldText(record, offset::kPhraseFile), (own / "PELKO.TAG").string());

  // The mail reader: it has written the reply, and runs its editor command
  // through the shell, from a directory of its own.
  fs::path mail = dir.path() / "mail";
  const std::string quoted_text = "On Monday, Ann wrote:\n> Lunch on Friday?\n";
  std::string reply = dir.Write("mail/reply", quoted_text);
  std::string editor = dir.Write("stand-in-editor",
                                 "#!/bin/sh\nfor f; do :; done\n"
                                 "printf 'Friday it is.\\n' >> \"$f\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  {
    Tmux reader(ShellSession("cd " + ShellQuoted(mail.string()) + " && " + environment +
                             "VISUAL=" + ShellQuoted(editor) + " sh -c " +
                             ShellQuoted("pelko-edit " + ShellQuoted(reply)) +
                             "; echo EXIT=$?; sleep 60"));
    ASSERT_TRUE(reader.WaitForText("F10-Done")) << reader.Capture();
    reader.SendKeys("F10");
    ASSERT_TRUE(reader.WaitForText("EXIT=")) << reader.Capture();
    EXPECT_TRUE(reader.WaitForText("EXIT=0")) << reader.Capture();
  }

  // The reply: the reader's text, the editor's line, then the signed block,
  // in UTF-8 with the reply's LF line ends.
  std::string signed_reply = test_support::TempDir::ReadFileBytes(reply);
  const std::string written = quoted_text + "Friday it is.\n";
  ASSERT_TRUE(signed_reply.starts_with(written)) << signed_reply;
  std::string block = signed_reply.substr(written.size());
  EXPECT_TRUE(IsUtf8(block)) << block;
  EXPECT_EQ(block.find('\r'), std::string::npos) << block;
  ASSERT_TRUE(block.ends_with("\n")) << block;
  std::vector<std::string> lines = LfLines(block);
  record = test_support::TempDir::ReadFileBytes((own / "PELKO.PKO").string());
  ASSERT_EQ(record.size(), config::kRecordSize);
  if (record[offset::kCutLineOn] != 0) {
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "-- ");
    lines.erase(lines.begin());
  }
  ASSERT_FALSE(lines.empty()) << block;
  EXPECT_LE(lines.size(), 11u) << block;
  const int width = static_cast<unsigned char>(record[offset::kBorderWidth]);
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.ends_with(' ')) << line;
    // The frame's lines are as wide as the border; the tag-line under it is
    // no wider.
    const bool framed =
        line.starts_with("\u250C") || line.starts_with("\u2502") || line.starts_with("\u2514");
    if (framed) {
      EXPECT_EQ(DisplayWidth(line), width) << line;
    } else {
      EXPECT_LE(DisplayWidth(line), width) << line;
    }
  }
  std::string sig_line =
      FirstSigLine(test_support::TempDir::ReadFileBytes((own / "PELKO.SIG").string()));
  ASSERT_FALSE(sig_line.empty());
  EXPECT_NE(block.find(sig_line), std::string::npos) << sig_line << "\n" << block;
}

}  // namespace
}  // namespace pelko
