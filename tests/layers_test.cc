// The layering of src/ as a fact: cmake/CheckLayers.cmake fails on small
// trees that break each of its rules (ctest runs it on the project's own
// tree as Layers.SourceTreeKeepsItsLayers, with no GoogleTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace pelko {
namespace {

using test_support::CommandResult;
using test_support::RunCommand;
using test_support::ShellQuoted;

// Runs the check as a CMake script and returns its exit status and text. The -D definition stands
// before -P because CMake takes a script's variables only from definitions given ahead of it.
// Stderr is joined to stdout, so that error messages are in the output the tests search.
CommandResult CheckLayers(const std::string& root) {
  return RunCommand(ShellQuoted(PELKO_CMAKE_COMMAND) + " -DPELKO_ROOT=" + ShellQuoted(root) +
                    " -P " + ShellQuoted(PELKO_SOURCE_DIR "/cmake/CheckLayers.cmake") + " 2>&1");
}

// A tree that keeps every rule; each case adds one file to it.
void WriteSoundTree(const test_support::TempDir& dir) {
  dir.Write("src/base/strings.h", "#pragma once\n#include <string>\n");
  // A folder may include its own headers as well as those of a layer below it.
  dir.Write("src/screen/screen.h", "#include \"base/strings.h\"\n#include \"screen/keys.h\"\n");
  dir.Write("src/sig/sig_block.cc", "#include \"config/config_record.h\"\n");
  // The DEPS list runs over two lines, so the check has to read the whole call and not just one
  // line. The CMakeLists.txt cases below each replace this file.
  dir.Write(
      "src/sig/CMakeLists.txt",
      "pelko_library(pelko_sig\n  SOURCES sig_block.cc\n"
      "  DEPS pelko_phrases pelko_config pelko_platform\n       pelko_base pelko_utf8proc)\n");
  // terminal/ may use both curses and POSIX headers; platform/, next, is given POSIX ones only.
  dir.Write("src/terminal/terminal_display.cc", "#include <curses.h>\n#include <unistd.h>\n");
  dir.Write("src/platform/files.cc", "#include <fcntl.h>\n#include <sys/stat.h>\n");
  // The _test.cc ending is what allows <unistd.h> here: the same include in reply_view_extra.cc is
  // one of the breaches below.
  dir.Write("src/editor/reply_view_test.cc", "#include <unistd.h>\n#include \"sig/tag_line.h\"\n");
  dir.Write("src/app/main.cc", "#include \"terminal/terminal_program.h\"\n");
  dir.Write("src/setup/main.cc", "#include \"terminal/terminal_program.h\"\n");
  // Outside src/, a test may use POSIX headers and include app/. Curses stays barred there too, as
  // the bench/ case shows.
  dir.Write("tests/faults_test.cc", "#include <sys/wait.h>\n#include \"app/pelko_main.h\"\n");
}

// The control for the breach cases: were this tree to fail by itself, their non-zero status would
// prove nothing.
TEST(Layers, SoundTreePasses) {
  test_support::TempDir dir;
  WriteSoundTree(dir);
  const CommandResult check = CheckLayers(dir.path().string());
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("the layers hold"), std::string::npos) << check.output;
}

TEST(Layers, EachBreachFailsAndIsNamed) {
  struct Case {
    std::string file;
    std::string text;
    // A part of the expected output, matched as a substring, so a case may leave out the path or
    // the end of the message.
    std::string message;
  };
  // Some cases test how the check reads a file: the glyph.h one has spaces around the #, and
  // main_test.cc must not pass for a main.cc.
  const std::vector<Case> cases = {
      {"src/sig/placement.cc", "#include \"screen/screen.h\"\n",
       "src/sig/placement.cc: sig/ includes screen/, which is not below it"},
      {"src/base/glyph.h", "  #  include \"screen/cell_row.h\"\n",
       "src/base/glyph.h: base/ includes screen/, which is not below it"},
      {"src/config/record_file.cc", "#include \"chooser/chooser.h\"\n",
       "config/ includes chooser/"},
      {"src/editor/pick_window.cc", "#include \"app/started_run.h\"\n", "editor/ includes app/"},
      {"src/setup/pages.cc", "#include \"editor/key_read.h\"\n", "setup/ includes editor/"},
      {"src/screen/screen.cc", "#include <ncursesw/curses.h>\n",
       "src/screen/screen.cc: <ncursesw/curses.h>: only terminal/ uses curses"},
      {"bench/terminal_bench.cc", "#include <curses.h>\n", "only terminal/ uses curses"},
      {"src/editor/reply_view_extra.cc", "#include <unistd.h>\n",
       "src/editor/reply_view_extra.cc: <unistd.h>: only platform/ and terminal/ use POSIX"},
      {"src/app/sign_off_extra.h", "#include <sys/stat.h>\n", "<sys/stat.h>: only platform/"},
      {"src/sig/phrase_dir.cc", "#include <dirent.h>\n", "<dirent.h>: only platform/"},
      {"src/widgets/box.h", "#include \"base/strings.h\"\n",
       "src/widgets: a folder with no place in the layers"},
      {"src/app/started_run.cc", "#include \"terminal/terminal_program.h\"\n",
       "src/app/started_run.cc: only a program's main.cc includes terminal/"},
      {"src/app/main_test.cc", "#include \"terminal/terminal_display.h\"\n",
       "only a program's main.cc includes terminal/"},
      {"src/base/main.cc", "#include \"editor/run_editor.h\"\n", "base/ includes editor/"},
      {"src/sig/CMakeLists.txt",
       "pelko_library(pelko_sig SOURCES sig_block.cc DEPS pelko_config pelko_platform "
       "pelko_base)\n",
       "src/sig/CMakeLists.txt: pelko_sig does not link pelko_phrases, which its row gives"},
      {"src/sig/CMakeLists.txt",
       "pelko_library(pelko_sig SOURCES sig_block.cc\n"
       "  DEPS pelko_screen pelko_phrases pelko_config pelko_platform pelko_base)\n",
       "src/sig/CMakeLists.txt: pelko_sig links pelko_screen, which its row does not give"},
      {"src/sig/CMakeLists.txt", "pelko_library(pelko_sig SOURCES sig_block.cc)\n",
       "pelko_sig does not link pelko_base"},
      {"src/sig/CMakeLists.txt", "add_library(pelko_sig STATIC sig_block.cc)\n",
       "src/sig/CMakeLists.txt: no pelko_library(pelko_sig ...)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new tree for each case, so that one breach cannot make the next case fail the check.
    test_support::TempDir dir;
    WriteSoundTree(dir);
    // Written after the sound tree, because a case for src/sig/CMakeLists.txt must overwrite the
    // sound one; the other way round the breach would be lost.
    dir.Write(c.file, c.text);
    const CommandResult check = CheckLayers(dir.path().string());
    EXPECT_NE(check.status, 0) << check.output;
    // The status alone would also be non-zero if the script failed to run, so the message has to
    // name this breach.
    EXPECT_NE(check.output.find(c.message), std::string::npos) << check.output;
  }
}

}  // namespace
}  // namespace pelko
