// The set-up utility's pages: menus whose items show the record's current
// values and change them in memory, and the End page that saves the record
// or leaves without saving.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "config/config_record.h"
#include "screen/screen.h"
#include "setup/setup_state.h"

namespace pelko::setup {

inline constexpr uint8_t kMenuColor = 0x70;
inline constexpr uint8_t kPromptColor = 0x4E;

// "On" for a set flag byte, "Off" for 0x00. Bytes other than 0x00 and 0xFF
// count as on, as the main program takes them.
std::string_view OnOffText(uint8_t flag);
// " 7-Bit" for the 7-bit set (12), "IBM-PC" for any other value.
std::string_view CharSetText(uint16_t char_set);
// "Files   UTF-8" for Unicode mode (any byte but 0x00), "Files  PC-437" for PC mode.
std::string_view FilesText(uint8_t unicode_on);
// The name as the record keeps file names: the full path, in PC mode in upper
// case, in Unicode mode as typed; none when the full path is longer than the
// record's 78 bytes (a prompt then keeps the old name and says so).
std::optional<ShortString<78>> ExpandedFileName(std::string_view name,
                                                config::TextMode mode = config::TextMode::kPc);
inline constexpr std::string_view kPathTooLong =
    "The full path is longer than 78 bytes: the name is not changed";
// A name typed past what the prompt's field holds.
inline constexpr std::string_view kNameCut =
    "The name is longer than the field: the name is not changed";

// The item texts of the pages, from the record's current values.
std::string SignatureItems(const config::ConfigRecord& record);
std::string PhrasesItems(const config::ConfigRecord& record);
std::string TagLineItems(const config::ConfigRecord& record);
std::string BorderItems(const config::ConfigRecord& record);
std::string TextItems(const config::ConfigRecord& record);
// The colours' names, in the record's order, then "Main Menu"; the page
// draws each colour's sample cell over its item's last column.
std::string ColorsItems(const config::ConfigRecord& record);

// The prompts of the pages take, in Unicode mode, any glyph whose UTF-8 fits
// the field's 78 bytes.
//
// Each page opens its window over the main menu, runs until "Main Menu" or
// Esc, and gives the screen under it back.
void SignaturePage(screen::Screen& screen, SetupState& state);
void PhrasesPage(screen::Screen& screen, SetupState& state);
void TagLinePage(screen::Screen& screen, SetupState& state);
void BorderPage(screen::Screen& screen, SetupState& state);
// Enter on "Files" sets UnicodeOn to 0xFF from 0x00 and to 0x00 from any other value.
void TextPage(screen::Screen& screen, SetupState& state);
// Enter on a colour opens the palette window (palette.h) for it.
void ColorsPage(screen::Screen& screen, SetupState& state);
// "Save Changes" writes the record (atomically) and sets the end flag;
// "Quit (No Save)" only sets it. A failed write sets state.failure.
void EndPage(screen::Screen& screen, SetupState& state);

}  // namespace pelko::setup
