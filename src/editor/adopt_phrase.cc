/*
 * Turns a quoted line of the reply into a tag-phrase in steps that each can end the command: the
 * full-list check, reading, picking and adding. A step that fails returns false before the next
 * one starts.
 */
#include "editor/adopt_phrase.h"

#include <optional>
#include <string>
#include <vector>

#include "editor/message_box.h"
#include "editor/phrase_commands.h"
#include "editor/pick_window.h"
#include "editor/quoted_lines.h"

namespace pelko::editor {

bool AdoptPhrase(EditorState& state) {
  if (RefuseFullList(state)) return false;
  // A reply file that is gone gives no lines either and ends in the same message.
  const std::vector<std::string> lines = ReadQuotedLines(state.reply_path, state.mode());
  if (lines.empty()) {
    ShowMessage(state.popup(), state.record.MessageColor, "No quoted lines in the reply");
    return false;
  }
  const std::optional<std::size_t> taken = PickEntry(state, "Adopt Tag-Phrase:", lines);
  if (!taken) return false;
  return AddPhraseText(state, lines[*taken]);
}

}  // namespace pelko::editor
