/*
 * Splits a key into its character and scan code halves, carrying a scan code over to the next
 * call, which then asks the display for nothing.
 */
#include "editor/key_read.h"

#include "screen/keys.h"

namespace pelko::editor {

uint8_t ReadKey(screen::Screen& screen, KeyReader& reader) {
  if (reader.pending_scan != 0) {
    uint8_t scan = reader.pending_scan;
    reader.pending_scan = 0;
    reader.key = 0;
    return scan;
  }
  reader.key = screen.ReadKeyCode();
  uint8_t character = screen::CharOf(reader.key);
  if (character == 0) reader.pending_scan = screen::ScanOf(reader.key);
  return character;
}

}  // namespace pelko::editor
