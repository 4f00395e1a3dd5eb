// The help window of F1: the F-key commands in a shadowed box over the left
// half of the screen, closed by any key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"

namespace pelko::editor {

// Rows 4 to 22 of the window, each 32 characters.
inline constexpr std::array<std::string_view, 19> kHelpLines = {
    "Help (This Screen)            F1", "Add Tag-Phrase                F2",
    "Edit Tag-Phrase         Shift-F2", "View Reply File               F3",
    "Load Sig File                 F4", "Extended ASCII Toggle         F5",
    "Increase Border Height        F6", "Decrease Border Height  Shift-F6",
    "Border on/off Toggle     Ctrl-F6", "Tag-Line on/off Toggle        F7",
    "Change Tag-Line         Shift-F7", "Format Left/Center/Right      F8",
    "Format on/off Toggle    Shift-F8", "Select Tag-Phrase             F9",
    "Search Tag-Phrases      Shift-F9", "Pick Random Tag & Exit  Ctrl-F10",
    "Done (Sign & Exit)           F10", "Exit without Signing   Shift-F10",
    "Adopt Tag from Reply       Alt-A",
};

// F1: saves columns 0-40 of the page into the pop-up image, shows the window
// in HelpColor, reads one key with ReadKey (a key without a character leaves
// its scan code pending in state.keys) and restores what the window covered.
bool ShowHelp(EditorState& state);

}  // namespace pelko::editor
