// screen_demo: draws boxes, CP437 glyphs, colours, a shadow and a prompt
// window through the terminal backend, and shows the code of every key it
// reads ("key 3B00"), for trying a terminal by hand and for the end-to-end
// tests in tmux.
//
// Usage: screen_demo [-p] [-e HEX]
//   -p      draw on page 1 and show it (page 0 is shown again at the end)
//   -e HEX  the key code that ends the demo (default 1071, the letter q)
// The letter p opens the prompt window for a CP437 line, u for a line of any
// characters.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/glyph_text.h"
#include "base/short_string.h"
#include "screen/display.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/screen.h"
#include "support/strings.h"
#include "terminal/terminal_display.h"

namespace {

using pelko::test_support::Hex;

using pelko::screen::Screen;

constexpr uint8_t kTitleAttribute = 0x1F;   // white on blue
constexpr uint8_t kGlyphAttribute = 0x1E;   // yellow on blue
constexpr uint8_t kColourAttribute = 0x70;  // black on light grey
constexpr uint8_t kKeyAttribute = 0x0F;     // white on black
constexpr uint8_t kPromptAttribute = 0x3F;  // white on cyan

// The demo's prompt window, under the key history.
pelko::screen::PromptWindow PromptAt(uint8_t page, std::string_view prompt) {
  return {.page = page,
          .box = pelko::screen::Rect{10, 19, 69, 22},
          .attribute = kPromptAttribute,
          .prompt = prompt};
}

// The positions text takes on a row: each glyph, a wide one followed by its
// continuation.
std::vector<pelko::Glyph> RowImage(std::string_view text) {
  std::vector<pelko::Glyph> positions;
  for (const pelko::Glyph& g : pelko::SplitGlyphs(text)) {
    positions.push_back(g);
    if (g.IsWide()) positions.push_back(pelko::Glyph::Continuation());
  }
  return positions;
}

void DrawStatic(Screen& screen, uint8_t page) {
  screen.FillRow(page, kTitleAttribute << 8 | ' ', 0, 79, 0);
  screen.PutString(page, kTitleAttribute, 2, 0, "Pelko screen demo");
  screen.PutString(page, kTitleAttribute, 50, 0, "p: prompt  end key ends");

  // Every CP437 character, 32 a row, the control range as its PC glyphs.
  screen.DrawShadow(page, pelko::screen::Rect{1, 2, 34, 13});
  screen.DrawBox(page, pelko::screen::Rect{1, 2, 34, 13}, kGlyphAttribute);
  screen.PutString(page, kGlyphAttribute, 3, 3, "CP437 glyphs");
  screen.DrawDivider(page, kGlyphAttribute, 1, 34, 4);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 32; ++column) {
      screen.PutCell(page, kGlyphAttribute, static_cast<uint8_t>(2 + column),
                     static_cast<uint8_t>(5 + row), static_cast<uint8_t>(row * 32 + column));
    }
  }

  screen.DrawShadow(page, pelko::screen::Rect{40, 2, 77, 10});
  screen.DrawBox(page, pelko::screen::Rect{40, 2, 77, 10}, kColourAttribute);
  screen.PutString(page, kColourAttribute, 42, 3, "Colours");
  for (int colour = 0; colour < 16; ++colour) {
    screen.PutCell(page, static_cast<uint8_t>(colour), static_cast<uint8_t>(42 + colour), 5, 0xDB);
  }
  for (int colour = 0; colour < 8; ++colour) {
    screen.PutCell(page, static_cast<uint8_t>(colour << 4 | 0x0F),
                   static_cast<uint8_t>(42 + colour), 6, '#');
  }
  screen.PutString(page, 0x34, 42, 7, "Red on cyan");
  screen.PutString(page, 0x8C, 42, 8, "Blinking light red");
  screen.PutString(page, 0x08, 42, 9, "Dark grey");

  // Wide glyphs, a combining sequence with no precomposed form (x and an
  // acute accent), and a wide glyph with no room at the row's end (a blank).
  const std::string glyphs = "Glyphs: Łódź 日本語 🙂 x\u0301!";
  screen.PutGlyphs(page, kKeyAttribute, 2, 15, RowImage(glyphs));
  screen.PutGlyphs(page, kKeyAttribute, 78, 15, RowImage("|語"));

  screen.PutString(page, kKeyAttribute, 2, 16, "Last key: key none");
}

void ShowKey(Screen& screen, uint8_t page, std::deque<std::string>& history, uint16_t key) {
  screen.FillRow(page, kKeyAttribute << 8 | ' ', 2, 79, 16);
  screen.PutString(page, kKeyAttribute, 2, 16, "Last key: key " + Hex(key));
  history.push_back(Hex(key));
  if (history.size() > 12) history.pop_front();
  std::string line = "History:";
  for (const std::string& code : history) line += " " + code;
  screen.FillRow(page, kKeyAttribute << 8 | ' ', 2, 79, 17);
  screen.PutString(page, kKeyAttribute, 2, 17, line);
}

}  // namespace

int main(int argc, char** argv) {
  uint8_t page = 0;
  uint16_t end_key = pelko::screen::CharKey('q');
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-p") {
      page = 1;
    } else if (arg == "-e" && i + 1 < argc) {
      end_key = static_cast<uint16_t>(std::strtoul(argv[++i], nullptr, 16));
    } else {
      std::fprintf(stderr, "Usage: screen_demo [-p] [-e HEX]\n");
      return 2;
    }
  }

  pelko::terminal::TerminalDisplay display({"screen_demo", "", ""});
  Screen screen(display);
  pelko::screen::PromptState prompt;
  screen.SetCursorShape(pelko::screen::HiddenCursor);
  DrawStatic(screen, page);
  screen.ShowPage(page);

  std::deque<std::string> history;
  for (;;) {
    uint16_t key = screen.ReadKeyCode();
    ShowKey(screen, page, history, key);
    if (key == end_key) break;
    if (key == pelko::screen::CharKey('p')) {
      pelko::ShortString<255> text;
      pelko::screen::PromptBox(screen, prompt, PromptAt(page, "Type a line"), text);
      screen.FillRow(page, kKeyAttribute << 8 | ' ', 2, 79, 18);
      screen.PutString(page, kKeyAttribute, 2, 18, "Text: " + std::string(text.view()));
    }
    if (key == pelko::screen::CharKey('u')) {
      std::vector<pelko::Glyph> text;
      pelko::screen::PromptBox(screen, prompt, PromptAt(page, "Type any line"), text,
                               pelko::screen::FieldRule::Utf8(255));
      screen.FillRow(page, kKeyAttribute << 8 | ' ', 2, 79, 18);
      screen.PutGlyphs(page, kKeyAttribute, 2, 18, RowImage("Text: " + pelko::ToUtf8(text)));
    }
  }
  screen.ShowPage(0);
  display.Close();
  return 0;
}
