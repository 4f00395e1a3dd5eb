/*
 * Turns the result of a search into one file name. ChooseConfigFile answers without drawing when
 * nothing is found, when a single file may be taken at once or when the list is unavailable.
 * Otherwise it sorts the entries, saves the screen if the variant asks for it, and hands over to
 * RunList, which draws and reads keys until Enter or Esc. The index RunList returns counts in the
 * sorted order, so the entries must not be reordered after it.
 */
#include "chooser/chooser.h"

#include <utility>
#include <vector>

#include "base/glyph.h"
#include "base/glyph_text.h"
#include "base/version.h"
#include "screen/keys.h"

namespace pelko::chooser {

namespace {

constexpr uint8_t kPage = 0;
constexpr std::string_view kPrompt = "Choose a configuration file or hit <ESC> to quit";
constexpr std::size_t kShownColumns = 8;

// An entry's name in its 8 columns: PC mode's as CP437 bytes, a Unicode-mode
// record's as its UTF-8 glyphs (a wide one that would pass the last column
// left out).
void ShowEntry(screen::Screen& screen, uint8_t attribute, uint8_t row,
               const config::ChooserEntry& entry) {
  if (!entry.unicode) {
    std::string text = entry.name.substr(0, kShownColumns);
    text.resize(kShownColumns, ' ');
    screen.PutString(kPage, attribute, 13, row, text);
    return;
  }
  std::vector<Glyph> shown;
  int columns = 0;
  for (const Glyph& g : SplitGlyphs(entry.name, InvalidByte::kCp437)) {
    const Glyph& drawn = g.IsControl() ? Glyph::FromCodePoint(U'?') : g;
    // Stops at the first glyph that does not fit instead of trying later ones: with seven columns
    // used a wide glyph would make nine, so the eighth column stays blank.
    if (columns + drawn.Width() > static_cast<int>(kShownColumns)) break;
    shown.push_back(drawn);
    // Keeps one element per column, so that the resize below pads to exactly eight columns.
    if (drawn.IsWide()) shown.push_back(Glyph::Continuation());
    columns += drawn.Width();
  }
  shown.resize(kShownColumns, Glyph::Blank());
  screen.PutGlyphs(kPage, attribute, 13, row, shown);
}

void DrawBackground(screen::Screen& screen, const ChooserVariant& variant) {
  screen.DrawBox(kPage, screen::Rect{0, 0, 79, 2}, variant.bar_color);
  if (variant.draw_title) variant.draw_title(screen, kPage, variant.bar_color);
  if (variant.large_box) {
    // The large box overdraws the title bar's bottom line in row 2, and the divider then joins the
    // two, so the order of these calls matters.
    screen.DrawBox(kPage, screen::Rect{0, 2, 79, 24}, variant.bar_color);
    screen.DrawDivider(kPage, variant.bar_color, 0, 79, 2);
  }
}

// Shows the list and returns the chosen entry's index, or -1 on Esc.
int RunList(screen::Screen& screen, const ChooserVariant& variant,
            const std::vector<config::ChooserEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  DrawBackground(screen, variant);

  // Entries take rows 7 to n + 6 and the bottom border the row after; sixteen entries put it on
  // row 23.
  const uint8_t list_bottom = static_cast<uint8_t>(n + 7);
  screen.DrawBox(kPage, screen::Rect{12, 6, 21, list_bottom}, variant.list_color);
  if (variant.shadows) screen.DrawShadow(kPage, screen::Rect{12, 6, 21, list_bottom});
  for (int k = 1; k <= n; ++k) {
    ShowEntry(screen, variant.list_color, static_cast<uint8_t>(k + 6), entries[k - 1]);
  }
  screen.DrawBox(kPage, screen::Rect{23, 6, 74, 8}, variant.message_color);
  if (variant.shadows) screen.DrawShadow(kPage, screen::Rect{23, 6, 74, 8});
  screen.PutString(kPage, variant.message_color, 25, 7, kPrompt);

  // Both count from 1, and shown is 0 until an entry has been highlighted. At least one entry is
  // needed, which the caller makes sure of.
  int current = 1;
  int shown = 0;
  uint16_t key = 0;
  for (;;) {
    ShowEntry(screen, variant.current_color, static_cast<uint8_t>(current + 6),
              entries[current - 1]);
    // With a single entry the arrows lead back to the same row, which must not be repainted in the
    // list colour.
    if (shown != 0 && shown != current) {
      ShowEntry(screen, variant.list_color, static_cast<uint8_t>(shown + 6), entries[shown - 1]);
    }
    shown = current;
    key = screen.ReadKeyCode();
    if (screen::IsEnterKey(key) || screen::IsEscKey(key)) break;
    if (screen::ScanOf(key) == screen::scan::kUp) current = current == 1 ? n : current - 1;
    if (screen::ScanOf(key) == screen::scan::kDown) current = current == n ? 1 : current + 1;
  }
  if (variant.clear_on_leave) screen.ScrollUp(0, variant.bar_color, screen::Rect{1, 3, 78, 23});
  return screen::IsEnterKey(key) ? current - 1 : -1;
}

}  // namespace

ChooserVariant MainChooserVariant(TitleDrawer draw_title) {
  ChooserVariant variant;
  variant.draw_title = std::move(draw_title);
  return variant;
}

ChooserVariant SetupChooserVariant() {
  ChooserVariant variant;
  variant.only_record_size = true;
  variant.list_single_file = true;
  variant.report_not_found = false;
  // With save_screen off nothing puts back the screen under the list, so clear_on_leave blanks the
  // box instead.
  variant.save_screen = false;
  variant.large_box = true;
  variant.shadows = true;
  variant.clear_on_leave = true;
  variant.list_color = 0x70;
  variant.current_color = 0x07;
  variant.message_color = 0x4F;
  variant.draw_title = [](screen::Screen& screen, uint8_t page, uint8_t attribute) {
    screen.PutString(page, attribute, 7, 1,
                     "Pelko " + std::string(kPelkoVersion) + " SetUp Utility");
  };
  return variant;
}

ConfigChoice ChooseConfigFile(screen::Screen& screen, screen::SavedImage& popup_image,
                              const ChooserVariant& variant, std::string_view config_name,
                              bool named_config, TextOut& out) {
  config::ChooserSearch search =
      config::SearchConfigFiles(config_name, named_config, variant.only_record_size);
  std::vector<config::ChooserEntry>& entries = search.entries;
  ConfigChoice choice;
  if (entries.empty()) {
    choice.searched = search.disk_directory + search.pattern;
    if (variant.report_not_found) {
      out << "File(s) not found!\n";
      choice.ExitStatus = 2;
    }
    return choice;
  }
  if (entries.size() == 1 && !variant.list_single_file) {
    // The extension the search recorded is passed here, not the fixed one used after the list.
    choice.file = config::ChosenName(search, entries[0], search.extension);
    return choice;
  }
  if (variant.list_unavailable) {
    choice.ExitStatus = kSeveralFilesStatus;
    return choice;
  }
  if (entries.size() > 1) config::SortNewestFirst(entries);

  uint8_t column = 0;
  uint8_t row = 0;
  // The picture has to be taken before RunList draws over page 0.
  if (variant.save_screen) {
    screen.GetCursor(kPage, column, row);
    screen.SetCursorShape(screen::HiddenCursor);
    screen.SaveScreen(kPage, popup_image.image());
  }
  int chosen = RunList(screen, variant, entries);
  // The position goes back as it was, but the shape is set to NormalCursor whatever it was before.
  if (variant.save_screen) {
    screen.RestoreScreen(kPage, popup_image.image());
    screen.SetCursorShape(screen::NormalCursor);
    screen.SetCursor(kPage, column, row);
  }
  // On Esc the file name stays empty and the status 0.
  if (chosen >= 0) {
    choice.file = config::ChosenName(search, entries[static_cast<std::size_t>(chosen)], ".PKO");
  }
  return choice;
}

}  // namespace pelko::chooser
