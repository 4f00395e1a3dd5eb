// Test support for the editor loop: a record with readable border
// characters and distinct colours, a sig file in a temporary directory, a
// phrase list of numbered phrases, and the editor's state over a headless
// display that keeps a copy of page 0 at every key wait.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"
#include "editor/command_test_support.h"
#include "editor/editor_state.h"
#include "editor/main_screen.h"
#include "phrases/phrase_list.h"
#include "screen/screen.h"
#include "sig/sig_block.h"
#include "support/record_text.h"
#include "support/temp_dir.h"

namespace pelko::test_support {

inline constexpr uint8_t kFrame = 0x1F;
inline constexpr uint8_t kSig = 0x1E;
inline constexpr uint8_t kPhrase = 0x1B;
inline constexpr uint8_t kSelect = 0x70;
inline constexpr uint8_t kMessage = 0x4F;
inline constexpr uint8_t kStatus = 0x30;
inline constexpr uint8_t kArrow = 0x61;  // derived from kPhrase 0x1B: foreground 1, background 3

// "Phrase 7" and so on: every phrase short enough for any block.
inline std::string PhraseName(int n) {
  return "Phrase " + std::to_string(n);
}

struct EditorSetup {
  int phrases = 20;
  uint16_t stored_phrase = 1;
  bool border_on = true;
  uint8_t border_height = 0;
  uint8_t width = 60;
  std::string tag_line = "My tag-line";
  bool tag_line_on = true;
  std::vector<std::string> sig_lines = {"John Doe", "jd@example.org"};
};

class EditorFixture {
 public:
  explicit EditorFixture(const EditorSetup& setup = {}) {
    SetRoleBorders(record);
    record.SevenBitMap.fill('?');
    record.BorderWidth = setup.width;
    record.BorderHeight = setup.border_height;
    record.BorderOn = setup.border_on ? config::kFlagOn : config::kFlagOff;
    record.TagLineOn = setup.tag_line_on ? config::kFlagOn : config::kFlagOff;
    record.TagLine.Assign(setup.tag_line);
    record.FrameColor = kFrame;
    record.SigColor = kSig;
    record.PhraseColor = kPhrase;
    record.SelectColor = kSelect;
    record.MessageColor = kMessage;
    record.StatusColor = kStatus;
    record.HelpColor = 0x2F;
    record.PromptColor = 0x5F;

    std::string sig_file;
    for (const std::string& line : setup.sig_lines) sig_file += line + "\r\n";
    state.SigFileName.Assign(dir.Write("SIG.TXT", sig_file));
    for (int n = 1; n <= setup.phrases; ++n)
      phrases::AppendPhrase(phrases, PhraseName(n), state.mode());

    block.LineWidth = setup.width;
    state.layout.PhraseRight = setup.width;
    state.ListTop = setup.stored_phrase;
    state.ArrowColor = kArrow;
    state.TagLineShown = setup.border_on && setup.tag_line_on;
    state.random = [this](uint16_t n) {
      ++random_calls;
      return static_cast<uint16_t>(random_value % n);
    };

    editor::DrawMainScreen(screen, 0, record);
    EXPECT_TRUE(sig::LoadSig(block, state.SigFileName.view(), state.mode()).ok());
    sig::RebuildSigBlock(block, record, state.layout.CharSet, state.TagLineShown);
  }

  // The characters of columns from .. from + length - 1 of a row, one byte a cell.
  std::string Cells(int row, int from = 0, int length = 80) const {
    std::string text;
    for (int c = from; c < from + length; ++c) {
      text += static_cast<char>(display.CellAt(0, c, row).Character());
    }
    return text;
  }
  uint8_t Char(int column, int row) const { return display.CellAt(0, column, row).Character(); }
  uint8_t Attr(int column, int row) const { return display.CellAt(0, column, row).attribute; }
  // The characters of a row of snapshot shot.
  std::string ShotCells(std::size_t shot, int row, int from, int length) const {
    return display.ShotRow(shot, row).substr(static_cast<std::size_t>(from),
                                             static_cast<std::size_t>(length));
  }

  TempDir dir;
  SnapshotDisplay display;
  screen::Screen screen{display};
  config::ConfigRecord record;
  sig::SigBlock block;
  phrases::TagPhraseList phrases;
  editor::EditorState state{screen, record, block, phrases};
  uint16_t random_value = 0;
  int random_calls = 0;
};

}  // namespace pelko::test_support
