#include "config/chooser.h"

#include <utility>

#include "config/config_record.h"
#include "platform/files.h"
#include "screen/keys.h"
#include "screen/strings.h"

namespace pelko::config {

namespace {

constexpr uint8_t kPage = 0;
constexpr std::string_view kPrompt = "Choose a configuration file or hit <ESC> to quit";
constexpr std::string_view kSetupTitle = "Pelko 3.30 SetUp Utility";
constexpr std::size_t kShownColumns = 8;
// The dot and a three-letter extension.
constexpr std::size_t kTailLength = 4;

std::string Upcased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpcaseChar(static_cast<uint8_t>(c)));
  return out;
}

// The directory as it stands on disk: the programs upper-case names, which on
// a case-sensitive file system only a case-blind lookup finds again.
std::string DiskDirectoryOf(const std::string& directory) {
  if (directory.size() <= 1) return directory;
  std::string without_slash = directory.substr(0, directory.size() - 1);
  return platform::ResolveName(without_slash) + "/";
}

ChooserEntry MakeEntry(const platform::FoundFile& found) {
  ChooserEntry entry;
  entry.FileName = found.name;
  entry.Stamp = found.stamp;
  // A name too short to carry an extension is listed and given back whole.
  std::size_t base_length =
      found.name.size() < kTailLength ? found.name.size() : found.name.size() - kTailLength;
  entry.Name = Upcased(std::string_view(found.name).substr(0, base_length));
  entry.Tail = found.name.substr(base_length);
  return entry;
}

std::string ShownText(const ChooserEntry& entry) {
  std::string text = entry.Name.substr(0, kShownColumns);
  text.resize(kShownColumns, ' ');
  return text;
}

void DrawBackground(screen::Screen& screen, const ChooserVariant& variant) {
  screen.DrawBox(kPage, screen::Rect{0, 0, 79, 2}, variant.BarColor);
  if (variant.DrawTitle) variant.DrawTitle(screen, kPage, variant.BarColor);
  if (variant.LargeBox) {
    screen.DrawBox(kPage, screen::Rect{0, 2, 79, 24}, variant.BarColor);
    screen.DrawDivider(kPage, variant.BarColor, 0, 79, 2);
  }
}

// Shows the list and returns the chosen entry's index, or -1 on Esc.
int RunList(screen::Screen& screen, const ChooserVariant& variant,
            const std::vector<ChooserEntry>& entries) {
  const int n = static_cast<int>(entries.size());
  DrawBackground(screen, variant);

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

ChooserSearch SearchConfigFiles(std::string_view config_name, bool NamedConfig,
                                bool OnlyRecordSize) {
  ChooserSearch search;
  platform::PathParts parts = platform::SplitPath(platform::ExpandPath(config_name));
  search.Directory = Upcased(parts.directory);
  search.DiskDirectory = DiskDirectoryOf(parts.directory);
  std::string base = NamedConfig ? Upcased(parts.name) : "*";
  search.Extension = NamedConfig ? Upcased(parts.extension) : ".PKO";
  search.Pattern = base + search.Extension;
  if (search.Pattern.empty()) return search;

  // With the size rule, files of other sizes must not use up the 16 places.
  std::vector<platform::FoundFile> found = platform::FindFiles(
      search.DiskDirectory, search.Pattern, OnlyRecordSize ? SIZE_MAX : kMaxChooserEntries);
  for (const platform::FoundFile& file : found) {
    if (search.Entries.size() >= kMaxChooserEntries) break;
    if (OnlyRecordSize && file.size != kRecordSize) continue;
    search.Entries.push_back(MakeEntry(file));
  }
  return search;
}

void SortNewestFirst(std::vector<ChooserEntry>& entries) {
  const std::size_t n = entries.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (entries[i].Stamp > entries[j].Stamp) {
        ChooserEntry temporary = entries[i];
        entries[i] = entries[j];
        entries[j] = temporary;
      }
    }
  }
}

std::string ChosenName(const ChooserSearch& search, const ChooserEntry& entry,
                       std::string_view extension) {
  if (entry.FileName.size() < kTailLength) return search.DiskDirectory + entry.FileName;
  // The pattern's own extension back on a found file gives that file, also
  // when its name has no three-letter extension that cutting four
  // characters would remove.
  if (extension == search.Extension) return search.DiskDirectory + entry.FileName;
  // When the extension to append names the found file's own, give back the
  // file's name as it stands on disk, so that it opens.
  if (platform::WildcardMatch(extension, entry.Tail)) {
    return search.DiskDirectory + entry.FileName;
  }
  return search.DiskDirectory + entry.FileName.substr(0, entry.FileName.size() - kTailLength) +
         std::string(extension);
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
  if (variant.SaveScreen) {
    screen.GetCursor(kPage, column, row);
    screen.SetCursorShape(screen::HiddenCursor);
    screen.SaveScreen(kPage, popup_image);
  }
  int chosen = RunList(screen, variant, entries);
  if (variant.SaveScreen) {
    screen.RestoreScreen(kPage, popup_image);
    screen.SetCursorShape(screen::NormalCursor);
    screen.SetCursor(kPage, column, row);
  }
  if (chosen < 0) return "";
  return ChosenName(search, entries[static_cast<std::size_t>(chosen)], ".PKO");
}

}  // namespace pelko::config
