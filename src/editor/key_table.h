// The editor's extended keys as data: scan code, the command it runs, and
// what the pass does afterwards. Enter and Esc are character codes and are
// handled by the loop itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/editor_state.h"

namespace pelko::editor {

// Every command of the editor: runs on the state and returns whether it did
// something.
using Command = bool (*)(EditorState& state);

// What the pass does once a command has run: a key's rule in the table and
// what the pass then asks for. As a rule, kRecompose asks for it only when
// the command did something.
enum class PassOutcome : uint8_t {
  kNone,       // nothing more: the next pass redraws the small items
  kRecompose,  // place the phrase again and redraw the block
  kLeave,      // the editor ends (signing unless the command cleared SignFlag)
};

struct KeyCommand {
  uint8_t scan;
  std::string_view key_name;
  Command run;
  PassOutcome rule;
};

std::span<const KeyCommand> EditorKeyTable();

// The entry for a scan code, or none: such a key does nothing.
const KeyCommand* FindKeyCommand(uint8_t scan);

// Runs the command of a scan code and tells what the pass asks for.
PassOutcome DispatchScan(EditorState& state, uint8_t scan);

}  // namespace pelko::editor
