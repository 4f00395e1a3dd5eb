// The pick window: a framed list across the screen in PromptColor, its title
// on the top line, one entry highlighted, over the main screen until the user
// takes an entry or leaves. Alt-A offers the reply's quoted lines in it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace pelko::editor {

// Rows the window shows at most; it scrolls over the rest.
inline constexpr std::size_t kPickRows = 15;

// Shows entries (texts in the run's mode: PC mode CP437 bytes, Unicode mode
// UTF-8) in a box of columns 1-78 from row 4, as many rows high as there are
// entries up to kPickRows, with a shadow; each entry is cut to the box at a
// whole glyph, the highlighted one in PromptColor's highlight (background
// from the low three bits of its foreground, foreground from its background
// nibble). Keys come through ReadKey: Up, Down, PgUp, PgDn (by the rows
// shown), Home and End move the highlight, none of them round the ends;
// Enter takes the highlighted entry, Esc none; other keys do nothing. What
// the window covered is put back from the pop-up image before it returns.
// No entries: nothing is shown and none taken.
std::optional<std::size_t> PickEntry(EditorState& state, std::string_view title,
                                     std::span<const std::string> entries);

}  // namespace pelko::editor
