#include "editor/load_sig_command.h"

#include <string>
#include <vector>

#include "base/strings.h"
#include "editor/layout_commands.h"
#include "editor/message_box.h"
#include "editor/prompt_window.h"
#include "platform/files.h"
#include "sig/sig_block.h"

namespace pelko::editor {

namespace {

// The directory to search: the one named, or, since the programs keep names
// upper-case, the directory whose components match it in any case.
std::string DirectoryToSearch(const std::string& directory) {
  if (directory.size() <= 1) return directory;
  std::string without_slash = directory.substr(0, directory.size() - 1);
  return platform::ResolveName(without_slash) + "/";
}

// Loads the sig the typed name finds; false, with a message, when none.
bool LoadTypedSig(EditorState& state, std::string_view typed) {
  const std::string full = platform::ExpandPath(typed);
  const platform::PathParts parts = platform::SplitPath(full);
  const std::string pattern = parts.name + parts.extension;
  const std::string directory = DirectoryToSearch(parts.directory);
  const std::vector<platform::FoundFile> found = platform::FindFiles(directory, pattern, 1);
  if (pattern.empty() || found.empty()) {
    ShowMessage(state.popup(), state.record.MessageColor, "File not found");
    return false;
  }

  // The file is opened by the name the directory holds, so that it is found
  // on a file system that tells case apart; the stored name is upper-case,
  // as the programs keep names for display and for the record.
  sig::LoadSig(state.block, directory + found.front().name, state.mode);
  sig::RebuildSigBlock(state.block, state.record, state.layout.CharSet, state.TagLineShown);
  state.SigFileName.Assign(platform::ExpandPath(parts.directory + found.front().name));
  UpcaseString(state.SigFileName);
  return true;
}

}  // namespace

bool LoadSigCommand(EditorState& state) {
  ShortString<255> text = state.SigFileName;
  AskText(state, PromptRows::kOne, "Load Sig:", text);
  if (!text.empty()) LoadTypedSig(state, text.view());
  AfterLoadSig(state);
  return true;
}

}  // namespace pelko::editor
