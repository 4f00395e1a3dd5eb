// The editor's extended keys as data: scan code, the command it runs, and
// what the pass does afterwards. Enter and Esc are character codes and are
// handled by the loop itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "editor/editor_state.h"

namespace pelko::editor {

// What the pass does once the command has run.
enum class PassRule : uint8_t {
  kNone,             // nothing more: the next pass redraws the small items
  kRecompose,        // place the phrase again and redraw the block
  kRecomposeIfDone,  // recompose only when the command reports it did something
  kLeave,            // the editor ends (signing unless the command cleared SignFlag)
};

// What the pass asks for.
enum class PassOutcome : uint8_t { kNone, kRecompose, kLeave };

struct KeyCommand {
  uint8_t scan;
  std::string_view key_name;
  // Returns whether it did something. Commands under kRecompose return false
  // only when they could not run at all (an empty phrase list).
  bool (*run)(EditorState& state);
  PassRule rule;
};

std::span<const KeyCommand> EditorKeyTable();

// The entry for a scan code, or none: such a key does nothing.
const KeyCommand* FindKeyCommand(uint8_t scan);

// Runs the command of a scan code and tells what the pass asks for.
PassOutcome DispatchScan(EditorState& state, uint8_t scan);

// Ctrl-F10, Alt-R and AutoMode: CurrentPhrase := a random phrase number
// (nothing on an empty list).
void PickRandomPhrase(EditorState& state);

}  // namespace pelko::editor
