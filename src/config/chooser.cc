/*
 * Turns a configuration name into one file name, showing a list on page 0 when a choice is needed.
 * ChooseConfigFile runs the search, leaves early when it found nothing or a lone file that need
 * not be listed, then sorts the rest and hands them to RunList. RunList follows the arrow keys and
 * gives back an index into that sorted vector, which ChosenName turns into a name. The variant
 * passed in steers the colours, the boxes and the clean-up of the screen.
 */
#include "config/chooser.h"

#include <utility>

#include "screen/keys.h"

namespace pelko::config {

namespace {

constexpr uint8_t kPage = 0;
constexpr std::string_view kPrompt = "Choose a configuration file or hit <ESC> to quit";
constexpr std::string_view kSetupTitle = "Pelko 3.30 SetUp Utility";
constexpr std::size_t kShownColumns = 8;

// Cuts or pads to the eight columns inside the list box (13 to 20, between edges at 12 and 21), so
// that a repaint in another colour covers the whole row.
std::string ShownText(const ChooserEntry& entry) {
  std::string text = entry.Name.substr(0, kShownColumns);
  text.resize(kShownColumns, ' ');
  return text;
}

void DrawBackground(screen::Screen& screen, const ChooserVariant& variant) {
  screen.DrawBox(kPage, screen::Rect{0, 0, 79, 2}, variant.BarColor);
  // Calling an empty std::function throws, hence the test.
  if (variant.DrawTitle) variant.DrawTitle(screen, kPage, variant.BarColor);
  if (variant.LargeBox) {
    screen.DrawBox(kPage, screen::Rect{0, 2, 79, 24}, variant.BarColor);
    screen.DrawDivider(kPage, variant.BarColor, 0, 79, 2);
  }
}

// Shows the list and returns the chosen entry's index, or -1 on Esc.
int RunList(screen::Screen& screen, const ChooserVariant& variant,
            const std::vector<ChooserEntry>& entries) {
  // The list must hold at least one entry, as entries[0] is read before the first key.
  const int n = static_cast<int>(entries.size());
  DrawBackground(screen, variant);

  // Entry k sits on row k + 6, so 16 entries fill rows 7 to 22 and the bottom edge falls on row
  // 23.
  const uint8_t list_bottom = static_cast<uint8_t>(n + 7);
  screen.DrawBox(kPage, screen::Rect{12, 6, 21, list_bottom}, variant.ListColor);
  if (variant.Shadows) screen.DrawShadow(kPage, screen::Rect{12, 6, 21, list_bottom});
  for (int k = 1; k <= n; ++k) {
    screen.PutString(kPage, variant.ListColor, 13, static_cast<uint8_t>(k + 6),
                     ShownText(entries[k - 1]));
  }
  screen.DrawBox(kPage, screen::Rect{23, 6, 74, 8}, variant.MessageColor);
  if (variant.Shadows) screen.DrawShadow(kPage, screen::Rect{23, 6, 74, 8});
  screen.PutString(kPage, variant.MessageColor, 25, 7, kPrompt);

  int current = 1;
  int shown = 0;
  uint8_t character = 0;
  for (;;) {
    screen.PutString(kPage, variant.CurrentColor, 13, static_cast<uint8_t>(current + 6),
                     ShownText(entries[current - 1]));
    // Puts the previous row back in the list colour. On the first pass there is none (shown is 0),
    // and after a key that did not move, this would paint over the fresh highlight.
    if (shown != 0 && shown != current) {
      screen.PutString(kPage, variant.ListColor, 13, static_cast<uint8_t>(shown + 6),
                       ShownText(entries[shown - 1]));
    }
    shown = current;
    uint16_t key = screen.ReadKeyCode();
    character = screen::CharOf(key);
    if (character == 13 || character == 27) break;
    if (screen::ScanOf(key) == screen::scan::kUp) current = current == 1 ? n : current - 1;
    if (screen::ScanOf(key) == screen::scan::kDown) current = current == n ? 1 : current + 1;
  }
  if (variant.ClearOnLeave) screen.ScrollUp(0, variant.BarColor, screen::Rect{1, 3, 78, 23});
  return character == 13 ? current - 1 : -1;
}

}  // namespace

ChooserVariant MainChooserVariant(TitleDrawer draw_title) {
  ChooserVariant variant;
  variant.DrawTitle = std::move(draw_title);
  return variant;
}

// BarColor alone keeps its default. Since the screen is not saved here, ClearOnLeave does the
// tidying up instead.
ChooserVariant SetupChooserVariant() {
  ChooserVariant variant;
  variant.OnlyRecordSize = true;
  variant.ListSingleFile = true;
  variant.ReportNotFound = false;
  variant.SaveScreen = false;
  variant.LargeBox = true;
  variant.Shadows = true;
  variant.ClearOnLeave = true;
  variant.ListColor = 0x70;
  variant.CurrentColor = 0x07;
  variant.MessageColor = 0x4F;
  variant.DrawTitle = [](screen::Screen& screen, uint8_t page, uint8_t attribute) {
    screen.PutString(page, attribute, 7, 1, kSetupTitle);
  };
  return variant;
}

std::string ChooseConfigFile(screen::Screen& screen, screen::ScreenImage& popup_image,
                             const ChooserVariant& variant, std::string_view config_name,
                             bool NamedConfig, std::ostream& out, int& ExitStatus) {
  ChooserSearch search = SearchConfigFiles(config_name, NamedConfig, variant.OnlyRecordSize);
  std::vector<ChooserEntry>& entries = search.Entries;
  if (entries.empty()) {
    if (variant.ReportNotFound) {
      out << "File(s) not found!\n";
      ExitStatus = 2;
    }
    return "";
  }
  if (entries.size() == 1 && !variant.ListSingleFile) {
    return ChosenName(search, entries[0], search.Extension);
  }
  if (entries.size() > 1) SortNewestFirst(entries);

  uint8_t column = 0;
  uint8_t row = 0;
  // The cursor and the page are recorded before RunList draws over them.
  if (variant.SaveScreen) {
    screen.GetCursor(kPage, column, row);
    screen.SetCursorShape(screen::HiddenCursor);
    screen.SaveScreen(kPage, popup_image);
  }
  int chosen = RunList(screen, variant, entries);
  // Enter and Esc both come through here, so the screen is restored before the result is looked
  // at.
  if (variant.SaveScreen) {
    screen.RestoreScreen(kPage, popup_image);
    screen.SetCursorShape(screen::NormalCursor);
    screen.SetCursor(kPage, column, row);
  }
  if (chosen < 0) return "";
  return ChosenName(search, entries[static_cast<std::size_t>(chosen)], ".PKO");
}

}  // namespace pelko::config
