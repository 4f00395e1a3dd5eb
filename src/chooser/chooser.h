// The configuration file chooser: turns a configuration name into one file
// through the search of config_search, showing the list window when there
// are several. Both programs use it; the set-up utility's differences are the
// fields of ChooserVariant, so that the window and its keys are written once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/text_out.h"
#include "config/config_search.h"
#include "screen/display.h"
#include "screen/saved_image.h"
#include "screen/screen.h"

namespace pelko::chooser {

// Draws the title on the title bar (columns 0 to 79, rows 0 to 2, already
// boxed) of the page in the attribute.
using TitleDrawer = std::function<void(screen::Screen&, uint8_t page, uint8_t attribute)>;

struct ChooserVariant {
  bool only_record_size = false;  // offer only files of exactly 448 bytes
  bool list_single_file = false;  // show the list even for one file
  bool report_not_found = true;   // "File(s) not found!" and exit status 2
  bool save_screen = true;        // save and restore page 0 and the cursor
  bool large_box = false;         // the large box under the title bar, sharing its line
  bool shadows = false;           // shadows under the list and message boxes
  bool clear_on_leave = false;    // blank the large box's inside on leaving
  // No key can be waited for: where the list would be shown, the choice
  // ends with kSeveralFilesStatus.
  bool list_unavailable = false;
  uint8_t bar_color = 0x17;  // title bar and large box
  uint8_t list_color = 0x17;
  uint8_t current_color = 0x71;  // the highlighted entry
  uint8_t message_color = 0x47;
  TitleDrawer draw_title;  // empty draws no title
};

// The choice could not be made without the list.
inline constexpr int kSeveralFilesStatus = 1;

// The main program's chooser; draw_title writes its title (the editor's).
ChooserVariant MainChooserVariant(TitleDrawer draw_title);
// The set-up utility's chooser, with its own background and title.
ChooserVariant SetupChooserVariant();

// What a choice came to.
struct [[nodiscard]] ConfigChoice {
  std::string file;  // the chosen file's name; "" when the program is to stop
  // With no file: 2 when nothing was found and report_not_found is set,
  // kSeveralFilesStatus when the list was unavailable; else 0.
  int ExitStatus = 0;
  std::string searched;  // nothing found: the directory and pattern looked in
};

// Chooses a configuration file. With report_not_found, nothing found writes
// the message line to out; with list_unavailable, several files end the
// choice having drawn nothing. Draws on page 0 only when it shows the list;
// popup_image keeps the screen under it when save_screen is set.
ConfigChoice ChooseConfigFile(screen::Screen& screen, screen::SavedImage& popup_image,
                              const ChooserVariant& variant, std::string_view config_name,
                              bool named_config, TextOut& out);

}  // namespace pelko::chooser
