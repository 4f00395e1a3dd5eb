/*
 * Runs the set-up utility's pages, each a menu in a window of its own. RunSettingPage drives the
 * setting pages from constant SettingPage values: it builds the item texts from state.record, lets
 * RunMenu return a choice, hands that to the page's effect function and goes round again until Esc
 * or the last item. EndPage stands apart: it shows its menu once, and it is here that the record
 * is saved and end_flag set. Item numbers tie the parts together, so a page's texts, its effect
 * and its item count must agree.
 */
#include "setup/pages.h"

#include <iterator>

#include "base/strings.h"
#include "config/record_file.h"
#include "config/record_names.h"
#include "platform/files.h"
#include "screen/line_editor.h"
#include "screen/prompt_rule.h"
#include "setup/menu.h"
#include "setup/palette.h"
#include "setup/under_image.h"

namespace pelko::setup {

namespace {

constexpr uint8_t kPage = 0;
constexpr uint8_t kPageLeft = 13;
constexpr uint8_t kColorsWidth = 13;

uint8_t Complement(uint8_t flag) {
  return static_cast<uint8_t>(~flag);
}

// The window a page saves: its menu's frame and shadow.
struct PageWindow {
  uint8_t top;
  uint8_t width;
  uint8_t items;
  // The left frame column, the item columns, then two more for the right frame and the shadow: a
  // width of 13 gives 13 + 13 + 2 = 28.
  uint8_t right() const { return static_cast<uint8_t>(kPageLeft + width + 2); }
  uint8_t bottom() const { return static_cast<uint8_t>(top + items + 2); }
};

// Edits a text field of the record in a prompt window from (3, top) to
// (76, top + 2), in the record's mode as it is now.
template <std::size_t N>
screen::LineEnd PromptField(screen::Screen& screen, SetupState& state, ShortString<N>& field,
                            uint8_t top, std::string_view prompt) {
  std::string text(field.view());
  const screen::PromptWindow window{.page = kPage,
                                    .box = screen::Rect{3, top, 76, static_cast<uint8_t>(top + 2)},
                                    .attribute = kPromptColor,
                                    .prompt = prompt};
  const screen::LineEnd end =
      screen::PromptBox(screen, state.prompt, window, text,
                        screen::PromptRuleOf(config::TextModeOf(state.record), N));
  // The field takes the text whatever end says. A caller that may still refuse it, as
  // PromptFileName does, passes a field of its own.
  if (text != field.view()) field.Assign(text);
  return end;
}

// Shows text in the prompt's place until a key, then gives the place back.
void ShowInPromptPlace(screen::Screen& screen, uint8_t top, std::string_view text) {
  const screen::Rect box{3, top, 76, static_cast<uint8_t>(top + 2)};
  screen::ScreenImage under{};
  screen.SaveRect(kPage, box, under);
  screen.DrawBox(kPage, box, kPromptColor);
  std::string line(text);
  // The inside of the box is 76 - 3 - 1 = 72 wide. A shorter text is padded to that, and a longer
  // one is cut before the right side.
  line.resize(box.right - box.left - 1, ' ');
  screen.PutString(kPage, kPromptColor, box.left + 1, static_cast<uint8_t>(top + 1), line);
  screen.ReadKeyCode();
  screen.RestoreRect(kPage, box, under);
}

// Esc changes nothing. A name typed past the field, or whose full path does
// not fit the record, is refused, and the old one kept: cut, it would name
// a file that exists nowhere. A relative name is found as pelko finds it,
// beside the record first.
void PromptFileName(screen::Screen& screen, SetupState& state, ShortString<78>& field, uint8_t top,
                    std::string_view prompt) {
  // PromptField writes to this copy, so each refusal below can return with the record's field
  // untouched.
  ShortString<78> typed = field;
  const screen::LineEnd end = PromptField(screen, state, typed, top, prompt);
  if (end == screen::LineEnd::kEsc) return;
  if (end == screen::LineEnd::kEnterCut) {
    ShowInPromptPlace(screen, top, kNameCut);
    return;
  }
  const std::string found =
      typed.empty() ? std::string()
                    : config::FindBesideRecord(typed.view(),
                                               config::RecordDirectoryOf(state.config_file_name))
                          .path;
  const config::TextMode mode = config::TextModeOf(state.record);
  // The length is tested on the expanded path, so a short name can still be refused when its
  // directory is long.
  if (const std::optional<ShortString<78>> full = ExpandedFileName(found, mode)) {
    field = *full;
    return;
  }
  ShowInPromptPlace(screen, top, kPathTooLong);
}

using ItemText = std::string (*)(const config::ConfigRecord&);
using Effect = void (*)(screen::Screen&, SetupState&, uint8_t item);
// What a page draws over an item after the menu writes it (see ItemOverlay).
using ItemCells = void (*)(screen::Screen&, const config::ConfigRecord&, uint8_t item,
                           uint8_t column, uint8_t row);

// All that sets one setting page apart from another. Plain function pointers let the pages be
// constants; cells stays null on a page whose texts say everything.
struct SettingPage {
  PageWindow window;
  ItemText items;
  Effect effect;
  ItemCells cells = nullptr;
};

// Items 1 and 2 follow the order of SignatureItems. Item 3, Main Menu, never gets here, because
// RunSettingPage leaves on a page's last item.
void SignatureEffect(screen::Screen& screen, SetupState& state, uint8_t item) {
  config::ConfigRecord& record = state.record;
  if (item == 1) record.CutLineOn = Complement(record.CutLineOn);
  if (item == 2) {
    PromptFileName(screen, state, record.SigFile, 6, "Enter path and name of Signature file:");
  }
}

void PhrasesEffect(screen::Screen& screen, SetupState& state, uint8_t item) {
  config::ConfigRecord& record = state.record;
  if (item == 1) record.FormatOn = Complement(record.FormatOn);
  if (item == 2) {
    PromptFileName(screen, state, record.PhraseFile, 10, "Enter path and name of TagPhrase file:");
  }
}

// The tag line is no path, so it is edited in the record directly, without the search and
// expansion of PromptFileName.
void TagLineEffect(screen::Screen& screen, SetupState& state, uint8_t item) {
  config::ConfigRecord& record = state.record;
  if (item == 1) record.TagLineOn = Complement(record.TagLineOn);
  if (item == 2) {
    PromptField(screen, state, record.TagLine, 11, "Enter a TagLine (optional):");
  }
}

void BorderEffect(screen::Screen&, SetupState& state, uint8_t item) {
  config::ConfigRecord& record = state.record;
  switch (item) {
    case 1:
      record.BorderOn = Complement(record.BorderOn);
      break;
    case 2:
      // Each choice adds one; from 80 it starts again at 60.
      record.BorderWidth =
          record.BorderWidth < 80 ? static_cast<uint8_t>(record.BorderWidth + 1) : 60;
      break;
    case 3:
      record.BorderHeight =
          record.BorderHeight < 9 ? static_cast<uint8_t>(record.BorderHeight + 1) : 0;
      break;
    case 4:
      record.CharSet ^= config::kSevenBitSet;
      break;
    default:
      break;  // "Local" and "Echoed" are not available
  }
}

void TextEffect(screen::Screen&, SetupState& state, uint8_t item) {
  config::ConfigRecord& record = state.record;
  // Only the two values pelko-setup writes, whatever a hand-made file held.
  if (item == 1) record.UnicodeOn = record.UnicodeOn == 0 ? config::kFlagOn : config::kFlagOff;
}

// Ties a colour's name to its field by a member pointer, so that ColorsItems, ColorsEffect and
// ColorCells work from one table, where an item's number is its index plus one.
struct ColorItem {
  std::string_view name;
  uint8_t config::ConfigRecord::*field;
};

// The record's colours in its order.
constexpr ColorItem kColorItems[] = {
    {"Frame", &config::ConfigRecord::FrameColor},
    {"Sig-Block", &config::ConfigRecord::SigColor},
    {"Tag-Phrases", &config::ConfigRecord::PhraseColor},
    {"Highlight", &config::ConfigRecord::SelectColor},
    {"Prompts", &config::ConfigRecord::PromptColor},
    {"Help", &config::ConfigRecord::HelpColor},
    {"View Frame", &config::ConfigRecord::ViewFrameColor},
    {"View Text", &config::ConfigRecord::ViewTextColor},
    {"Messages", &config::ConfigRecord::MessageColor},
    {"Status", &config::ConfigRecord::StatusColor},
};
constexpr uint8_t kColorCount = static_cast<uint8_t>(std::size(kColorItems));

void ColorsEffect(screen::Screen& screen, SetupState& state, uint8_t item) {
  // Keeps item - 1 inside the table: with ten colours, item 11 is Main Menu and has no field.
  if (item < 1 || item > kColorCount) return;
  const ColorItem& color = kColorItems[item - 1];
  RunPalette(screen, color.name, state.record.*color.field);
}

// The sample cell in the item's last column, in the colour itself whether the
// item is highlighted or not.
void ColorCells(screen::Screen& screen, const config::ConfigRecord& record, uint8_t item,
                uint8_t column, uint8_t row) {
  if (item < 1 || item > kColorCount) return;
  // The last of the item's 13 columns: a first column of 14 puts the sample at 26. The longest
  // name, Tag-Phrases, has 11 characters, so the sample hides no letter.
  screen.PutCell(kPage, record.*kColorItems[item - 1].field,
                 static_cast<uint8_t>(column + kColorsWidth - 1), row, kSampleCell);
}

// The window's numbers are top, width and items. The count must match the texts the page's
// function joins, since RunSettingPage takes the item of that number as Main Menu.
constexpr SettingPage kSignaturePage{{5, 13, 3}, SignatureItems, SignatureEffect};
constexpr SettingPage kPhrasesPage{{6, 13, 3}, PhrasesItems, PhrasesEffect};
constexpr SettingPage kTagLinePage{{7, 13, 3}, TagLineItems, TagLineEffect};
constexpr SettingPage kBorderPage{{8, 13, 7}, BorderItems, BorderEffect};
constexpr SettingPage kTextPage{{9, 13, 2}, TextItems, TextEffect};
constexpr SettingPage kColorsPage{
    {10, kColorsWidth, kColorCount + 1}, ColorsItems, ColorsEffect, ColorCells};
constexpr PageWindow kEndWindow{12, 14, 3};

void RunSettingPage(screen::Screen& screen, SetupState& state, const SettingPage& page) {
  const PageWindow& w = page.window;
  UnderImage handle;
  SaveUnder(screen, handle, kPageLeft, w.top, w.right(), w.bottom());
  uint8_t drawn = 0;
  ItemOverlay overlay;
  if (page.cells != nullptr) {
    // Reads state.record at each call, so the overlay shows the colours as they are then. state
    // and page are held by reference and outlive the overlay, which is local to this call.
    overlay = [&state, &page](screen::Screen& on, uint8_t item, uint8_t column, uint8_t row) {
      page.cells(on, state.record, item, column, row);
    };
  }
  for (;;) {
    // Built anew each round because the effect may have changed the record. menu.items is only a
    // view, so this string must live until RunMenu returns.
    const std::string items = page.items(state.record);
    const Menu menu{.left = kPageLeft,
                    .top = w.top,
                    .width = w.width,
                    .attribute = kMenuColor,
                    .items = items,
                    .overlay = overlay};
    // The first call raises drawn, so later rounds redraw only the items; passing the last choice
    // back in keeps the highlight on it.
    state.page_item = RunMenu(screen, handle, drawn, menu, state.page_item);
    if (state.page_item == 0 || state.page_item == w.items) break;
    page.effect(screen, state, state.page_item);
  }
  RestoreUnder(screen, handle, kPageLeft, w.top, w.right(), w.bottom());
}

std::string Join(std::initializer_list<std::string_view> items) {
  std::string text;
  for (std::string_view item : items) {
    if (!text.empty()) text += kItemSeparator;
    text += item;
  }
  return text;
}

std::string Digits(uint8_t n) {
  return TwoDigits(n).str();
}

}  // namespace

std::string_view OnOffText(uint8_t flag) {
  return flag == 0 ? "Off" : "On";
}

std::string_view CharSetText(uint16_t char_set) {
  // Both texts have six characters, which with the seven of "ASCII  " fill the item's 13 columns.
  return char_set == config::kSevenBitSet ? " 7-Bit" : "IBM-PC";
}

std::string_view FilesText(uint8_t unicode_on) {
  return unicode_on == 0 ? "Files  PC-437" : "Files   UTF-8";
}

std::optional<ShortString<78>> ExpandedFileName(std::string_view name, config::TextMode mode) {
  std::string full = platform::ExpandPath(name);
  // Tested before the ShortString is made, so that a long path is reported and not cut.
  if (full.size() > ShortString<78>::kCapacity) return std::nullopt;
  ShortString<78> kept(full);
  if (mode == config::TextMode::kPc) UpcaseString(kept);
  return kept;
}

std::string SignatureItems(const config::ConfigRecord& record) {
  // The std::string made here lives until Join has returned, so the views in the list stay valid.
  return Join(
      {"Cut-Line  " + std::string(OnOffText(record.CutLineOn)), "Change File", "Main Menu"});
}

std::string PhrasesItems(const config::ConfigRecord& record) {
  return Join({"Format    " + std::string(OnOffText(record.FormatOn)), "Change File", "Main Menu"});
}

std::string TagLineItems(const config::ConfigRecord& record) {
  return Join(
      {"TagLine   " + std::string(OnOffText(record.TagLineOn)), "Edit TagLine", "Main Menu"});
}

std::string BorderItems(const config::ConfigRecord& record) {
  return Join({"Border    " + std::string(OnOffText(record.BorderOn)),
               "Width     " + Digits(record.BorderWidth),
               "Height    " + Digits(record.BorderHeight),
               "ASCII  " + std::string(CharSetText(record.CharSet)), "Local     n/a",
               "Echoed    n/a", "Main Menu"});
}

std::string TextItems(const config::ConfigRecord& record) {
  return Join({FilesText(record.UnicodeOn), "Main Menu"});
}

// The record is not needed: the colours themselves are drawn over the items by ColorCells.
std::string ColorsItems(const config::ConfigRecord&) {
  std::string text;
  for (const ColorItem& color : kColorItems) {
    text += color.name;
    text += kItemSeparator;
  }
  return text + "Main Menu";
}

void SignaturePage(screen::Screen& screen, SetupState& state) {
  RunSettingPage(screen, state, kSignaturePage);
}
void PhrasesPage(screen::Screen& screen, SetupState& state) {
  RunSettingPage(screen, state, kPhrasesPage);
}
void TagLinePage(screen::Screen& screen, SetupState& state) {
  RunSettingPage(screen, state, kTagLinePage);
}
void BorderPage(screen::Screen& screen, SetupState& state) {
  RunSettingPage(screen, state, kBorderPage);
}

void TextPage(screen::Screen& screen, SetupState& state) {
  RunSettingPage(screen, state, kTextPage);
}

void ColorsPage(screen::Screen& screen, SetupState& state) {
  RunSettingPage(screen, state, kColorsPage);
}

void EndPage(screen::Screen& screen, SetupState& state) {
  const PageWindow& w = kEndWindow;
  UnderImage handle;
  SaveUnder(screen, handle, kPageLeft, w.top, w.right(), w.bottom());
  uint8_t drawn = 0;
  const Menu menu{.left = kPageLeft,
                  .top = w.top,
                  .width = w.width,
                  .attribute = kMenuColor,
                  .items = "Save Changes~Quit (No Save)~Main Menu"};
  // One choice settles the page: 1 saves, 2 leaves without saving, and 3 or Esc only goes back.
  state.page_item = RunMenu(screen, handle, drawn, menu, state.page_item);
  if (state.page_item == 1) {
    // Onto the record as it is now: what a pelko run stored meanwhile stays.
    Status saved =
        config::SaveRecord(state.config_file_name, state.record, state.loaded, state.faults);
    if (!saved.ok()) {
      // The error is handed on in state.failure, and the page returns without setting end_flag.
      state.failure = saved;
      return;
    }
    state.end_flag = kEndFlagSet;
  }
  if (state.page_item == 2) state.end_flag = kEndFlagSet;
  RestoreUnder(screen, handle, kPageLeft, w.top, w.right(), w.bottom());
}

}  // namespace pelko::setup
