// The set-up utility's one kind of window: a framed vertical list of items
// with one highlighted, moved with the arrow keys and taken with Enter.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/attribute.h"
#include "screen/screen.h"
#include "setup/under_image.h"

namespace pelko::setup {

inline constexpr int kMaxMenuItems = 24;
inline constexpr char kItemSeparator = '~';

// What RunMenu does with the under-image.
namespace menu_mode {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kSave = 1;
inline constexpr uint8_t kRestore = 2;
inline constexpr uint8_t kBoth = 3;
}  // namespace menu_mode

// The highlight of a menu attribute (0x70 gives 0x07).
constexpr uint8_t HighlightOf(uint8_t attribute) {
  return ExchangeNibbles(attribute);
}

// Draws over an item what its text cannot show (a cell in a colour of its
// own), given the item's number (from 1) and the cell of its first column.
using ItemOverlay = std::function<void(screen::Screen&, uint8_t item, uint8_t column, uint8_t row)>;

// A menu: where it stands, its colour and its items.
struct Menu {
  uint8_t mode = menu_mode::kNone;  // what is done with the under-image
  uint8_t left = 0;                 // the frame's top-left corner
  uint8_t top = 0;
  uint8_t width = 0;  // each item's columns
  uint8_t attribute = 0;
  std::string_view items{};  // separated by '~'
  ItemOverlay overlay{};     // none: the items' text alone
};

// Shows the menu's items at (left, top) and returns the chosen item (from
// 1) or 0 after Esc; the highlight starts on start_item (1 when it names no
// item). The frame and its shadow are drawn only while drawn is 0, which is
// then raised; a later call with drawn 1 redraws only the items. Esc puts
// the rectangle under the menu back from handle and empties it, whatever
// the mode. Items beyond the 24th and characters beyond width are not
// shown. An overlay, when given, runs after each write of an item, in the
// menu or the highlight attribute.
// REQUIRES: the menu and its shadow lie inside the screen.
uint8_t RunMenu(screen::Screen& screen, UnderImage& handle, uint8_t& drawn, const Menu& menu,
                uint8_t start_item);

}  // namespace pelko::setup
