/*
 * Runs a small modal colour editor: it saves the screen cells under the window, draws the frame
 * and hints once, then loops over drawing the sample, reading a key and stepping a local copy of
 * the colour. The caller's byte is written in one place, after the loop has ended on Enter. The
 * two step functions are plain bit arithmetic without screen access, so they work apart from the
 * window.
 */
#include "setup/palette.h"

#include <string>

#include "screen/keys.h"
#include "setup/pages.h"
#include "setup/under_image.h"

namespace pelko::setup {

namespace {

constexpr uint8_t kPage = 0;
constexpr screen::Rect kBox = kPaletteBox;
// The sample line and the two hint lines: one blank inside each side of the box.
constexpr uint8_t kLineLeft = kBox.left + 2;
// The box spans 38 columns; two borders and two blanks leave 34 of them, columns 33 to 66.
constexpr int kLineWidth = kBox.right - kBox.left - 3;
constexpr uint8_t kSampleRow = kBox.top + 2;
constexpr uint8_t kFirstHintRow = kBox.top + 4;
constexpr std::string_view kSampleText = "Sample Text";

// Left and right parts of a hint line, the gap between them filled.
std::string HintLine(std::string_view left, std::string_view right) {
  std::string line(left);
  // Both parts together may have at most 34 characters, since the unsigned subtraction would wrap
  // to a huge count. Two parts of 13 leave a gap of 8.
  line.append(static_cast<std::size_t>(kLineWidth) - left.size() - right.size(), ' ');
  line.append(right);
  return line;
}

void DrawSample(screen::Screen& screen, uint8_t trial) {
  std::string line(static_cast<std::size_t>(kLineWidth), ' ');
  line.replace((line.size() - kSampleText.size()) / 2, kSampleText.size(), kSampleText);
  screen.PutString(kPage, trial, kLineLeft, kSampleRow, line);
}

}  // namespace

uint8_t StepForeground(uint8_t attribute, int step) {
  // The remainder of a negative number is negative in C++, so 16 is added before the last one: 0 -
  // 1 + 16 gives 15.
  const int foreground = ((attribute & 0x0F) + step % 16 + 16) % 16;
  return static_cast<uint8_t>((attribute & 0xF0) | foreground);
}

uint8_t StepBackground(uint8_t attribute, int step) {
  const int background = ((attribute >> 4 & 0x07) + step % 8 + 8) % 8;
  // The mask 0x8F clears bits 4 to 6 alone: 0xF3 one step up becomes 0x83.
  return static_cast<uint8_t>((attribute & 0x8F) | background << 4);
}

bool RunPalette(screen::Screen& screen, std::string_view name, uint8_t& attribute) {
  // One column and one row more than the box, so that the shadow is saved and restored with it.
  const uint8_t right = static_cast<uint8_t>(kBox.right + 1);
  const uint8_t bottom = static_cast<uint8_t>(kBox.bottom + 1);
  UnderImage handle;
  SaveUnder(screen, handle, kBox.left, kBox.top, right, bottom);
  screen.DrawBox(kPage, kBox, kMenuColor);
  screen.DrawShadow(kPage, kBox);
  screen.PutString(kPage, kMenuColor, static_cast<uint8_t>(kBox.left + 1), kBox.top,
                   " " + std::string(name) + " ");
  // The arrows as code page 437 draws them: left, right, up, down.
  screen.PutString(kPage, kMenuColor, kLineLeft, kFirstHintRow,
                   HintLine("\x1B\x1A Foreground", "\x18\x19 Background"));
  screen.PutString(kPage, kMenuColor, kLineLeft, static_cast<uint8_t>(kFirstHintRow + 1),
                   HintLine("Enter Keep", "Esc Cancel"));

  uint8_t trial = attribute;
  uint16_t key = 0;
  for (;;) {
    DrawSample(screen, trial);
    key = screen.ReadKeyCode();
    // Arrows are told by scan code alone, whatever character comes with them.
    switch (screen::ScanOf(key)) {
      case screen::scan::kLeft:
        trial = StepForeground(trial, -1);
        break;
      case screen::scan::kRight:
        trial = StepForeground(trial, 1);
        break;
      case screen::scan::kUp:
        trial = StepBackground(trial, 1);
        break;
      case screen::scan::kDown:
        trial = StepBackground(trial, -1);
        break;
      default:
        break;
    }
    // A break inside the switch leaves only the switch; this one ends the loop.
    if (screen::IsEnterKey(key) || screen::IsEscKey(key)) break;
  }
  RestoreUnder(screen, handle, kBox.left, kBox.top, right, bottom);
  if (screen::IsEscKey(key)) return false;
  attribute = trial;
  return true;
}

}  // namespace pelko::setup
