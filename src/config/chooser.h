// The configuration file chooser: turns a configuration name into one file,
// listing a directory's configuration files newest first when there are
// several. Both programs use it; the set-up utility's differences are the
// fields of ChooserVariant, so that the search, the sort and the keys are
// written once.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/display.h"
#include "screen/screen.h"

namespace pelko::config {

inline constexpr std::size_t kMaxChooserEntries = 16;

// Draws the title on the title bar (columns 0 to 79, rows 0 to 2, already
// boxed) of the page in the attribute.
using TitleDrawer = std::function<void(screen::Screen&, uint8_t page, uint8_t attribute)>;

struct ChooserVariant {
  bool OnlyRecordSize = false;  // offer only files of exactly 448 bytes
  bool ListSingleFile = false;  // show the list even for one file
  bool ReportNotFound = true;   // "File(s) not found!" and exit status 2
  bool SaveScreen = true;       // save and restore page 0 and the cursor
  bool LargeBox = false;        // the large box under the title bar, sharing its line
  bool Shadows = false;         // shadows under the list and message boxes
  bool ClearOnLeave = false;    // blank the large box's inside on leaving
  uint8_t BarColor = 0x17;      // title bar and large box
  uint8_t ListColor = 0x17;
  uint8_t CurrentColor = 0x71;  // the highlighted entry
  uint8_t MessageColor = 0x47;
  TitleDrawer DrawTitle;  // empty draws no title
};

// The main program's chooser; draw_title writes its title (the editor's).
ChooserVariant MainChooserVariant(TitleDrawer draw_title);
// The set-up utility's chooser, with its own background and title.
ChooserVariant SetupChooserVariant();

// One listed file.
struct ChooserEntry {
  std::string Name;      // shown: the base name in upper case
  std::string FileName;  // the file's name as the directory holds it
  std::string Tail;      // what was cut off FileName to give the base name
  int64_t Stamp = 0;
};

// Where the chooser looks: the expanded name split, upper-cased for display
// and comparison, and the directory as it stands on disk for opening.
struct ChooserSearch {
  std::string Directory;              // upper case, with trailing '/'
  std::string DiskDirectory;          // the same directory as found on disk, trailing '/'
  std::string Pattern;                // base name and extension, upper case
  std::string Extension;              // the pattern's extension, upper case ("" when none)
  std::vector<ChooserEntry> Entries;  // at most 16, in the directory's order
};

// The search: expand and split the name, build the pattern (every ".PKO"
// file of the directory unless NamedConfig), and list the ordinary files that
// fit, at most 16 (with OnlyRecordSize, other sizes do not count). A failed
// search lists nothing.
ChooserSearch SearchConfigFiles(std::string_view config_name, bool NamedConfig,
                                bool OnlyRecordSize);

// The exchange sort, newest first; entries with equal stamps end up as the
// exchange rule puts them.
void SortNewestFirst(std::vector<ChooserEntry>& entries);

// The name to give back for an entry: directory and base name with the
// extension the caller names, built so that it opens the found file.
std::string ChosenName(const ChooserSearch& search, const ChooserEntry& entry,
                       std::string_view extension);

// Chooses a configuration file. Returns the file's name, or "" when the
// program is to stop; with ReportNotFound, nothing found writes the message
// line to out and sets ExitStatus to 2. Draws on page 0 only when it shows
// the list; popup_image keeps the screen under it when SaveScreen is set.
std::string ChooseConfigFile(screen::Screen& screen, screen::ScreenImage& popup_image,
                             const ChooserVariant& variant, std::string_view config_name,
                             bool NamedConfig, std::ostream& out, int& ExitStatus);

}  // namespace pelko::config
