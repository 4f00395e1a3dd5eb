/*
 * Runs one menu from start to finish: splits the item string into padded slots, optionally saves
 * what lies underneath, draws the frame and items, then loops on keys until Enter or Esc. The
 * caller owns handle and drawn, which carry the saved page and the frame's state from one call to
 * the next.
 */
#include "setup/menu.h"

#include <array>
#include <string>

#include "screen/keys.h"

namespace pelko::setup {

namespace {

constexpr uint8_t kPage = 0;
constexpr uint8_t kEscMode = 5;

}  // namespace

uint8_t RunMenu(screen::Screen& screen, UnderImage& handle, uint8_t& drawn, const Menu& menu,
                uint8_t start_item) {
  const uint8_t left = menu.left;
  const uint8_t top = menu.top;
  const uint8_t width = menu.width;
  const uint8_t attribute = menu.attribute;
  uint8_t mode = menu.mode;
  std::array<std::string, kMaxMenuItems> slots;
  // Padding to the full width lets each item write cover whatever stood in its row before.
  slots.fill(std::string(width, ' '));
  int n = 1;
  std::size_t column = 0;
  for (char c : menu.items) {
    if (c == kItemSeparator) {
      // A separator past the last slot has nowhere to go.
      if (n == kMaxMenuItems) break;
      ++n;
      column = 0;
    } else if (column < width) {
      slots[n - 1][column++] = c;
    }
  }

  // One column and one row more than the frame, to take in the shadow: left 13, top 5, width 5 and
  // 3 items give right 20 and bottom 10.
  const uint8_t right = static_cast<uint8_t>(left + width + 2);
  const uint8_t bottom = static_cast<uint8_t>(top + n + 2);
  if (mode == menu_mode::kSave || mode == menu_mode::kBoth) {
    SaveUnder(screen, handle, left, top, right, bottom);
  }
  if (start_item == 0 || start_item > n) start_item = 1;
  if (drawn == 0) {
    const uint8_t box_right = static_cast<uint8_t>(left + width + 1);
    const uint8_t box_bottom = static_cast<uint8_t>(top + n + 1);
    screen.DrawBox(kPage, screen::Rect{left, top, box_right, box_bottom}, attribute);
    screen.DrawShadow(kPage, screen::Rect{left, top, box_right, box_bottom});
    ++drawn;
  }
  const uint8_t item_column = static_cast<uint8_t>(left + 1);
  auto write_item = [&](int item, uint8_t item_attribute) {
    const uint8_t row = static_cast<uint8_t>(top + item);
    screen.PutString(kPage, item_attribute, item_column, row, slots[item - 1]);
    if (menu.overlay) menu.overlay(screen, static_cast<uint8_t>(item), item_column, row);
  };
  for (int k = 1; k <= n; ++k) write_item(k, attribute);

  const uint8_t highlight = HighlightOf(attribute);
  int current = start_item;
  int shown = 0;
  uint16_t key = 0;
  for (;;) {
    write_item(current, highlight);
    // Skipped on the first pass, when shown is 0, and when the key left the highlight in place.
    if (shown != 0 && shown != current) write_item(shown, attribute);
    shown = current;
    key = screen.ReadKeyCode();
    switch (screen::ScanOf(key)) {
      case screen::scan::kUp:
        current = current == 1 ? n : current - 1;
        break;
      case screen::scan::kDown:
        current = current == n ? 1 : current + 1;
        break;
      case screen::scan::kHome:
        current = 1;
        break;
      case screen::scan::kEnd:
        current = n;
        break;
      default:
        break;
    }
    if (screen::IsEnterKey(key) || screen::IsEscKey(key)) break;
  }

  uint8_t result = static_cast<uint8_t>(current);
  if (screen::IsEscKey(key)) {
    result = 0;
    mode = kEscMode;
  }
  // True for kRestore and kBoth, and for kEscMode, which is how Esc restores whatever mode the
  // caller passed.
  if (mode > 1) RestoreUnder(screen, handle, left, top, right, bottom);
  return result;
}

}  // namespace pelko::setup
