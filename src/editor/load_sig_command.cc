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

// The directory to search: the one named, or, since PC mode keeps names
// upper-case, the directory whose components match it in any case.
std::string DirectoryToSearch(const std::string& directory, platform::NameCase match) {
  if (directory.size() <= 1) return directory;
  std::string without_slash = directory.substr(0, directory.size() - 1);
  return platform::ResolveName(without_slash, match) + "/";
}

// Loads the sig the typed name finds; false, with a message, when none.
bool LoadTypedSig(EditorState& state, std::string_view typed) {
  const bool pc = state.mode() == config::TextMode::kPc;
  const platform::NameCase match = pc ? platform::NameCase::kBlind : platform::NameCase::kExact;
  const std::string full = platform::ExpandPath(typed);
  const platform::PathParts parts = platform::SplitPath(full);
  const std::string pattern = parts.name + parts.extension;
  const std::string directory = DirectoryToSearch(parts.directory, match);
  const std::vector<platform::FoundFile> found = platform::FindFiles(directory, pattern, 1, match);
  if (pattern.empty() || found.empty()) {
    ShowMessage(state.popup(), state.record.MessageColor, "File not found");
    return false;
  }

  // A full path the record cannot hold is refused, the old sig kept: cut,
  // the stored name would find no file at the next run.
  const std::string name = platform::ExpandPath(parts.directory + found.front().name);
  if (name.size() > decltype(state.record.SigFile)::kCapacity) {
    ShowMessage(state.popup(), state.record.MessageColor, kSigPathTooLong);
    return false;
  }

  // The file is opened by the name the directory holds, so that it is found
  // on a file system that tells case apart; PC mode stores the name
  // upper-case, as it keeps names for display and for the record, Unicode
  // mode as the directory holds it.
  sig::LoadSig(state.block, directory + found.front().name, state.mode());
  sig::RebuildSigBlock(state.block, state.record, state.layout.CharSet, state.TagLineShown);
  if (pc) {
    state.SigFileName.Assign(name);
    UpcaseString(state.SigFileName);
  } else {
    state.SigFileName = ShortString<255>(Utf8Prefix(name, 255));
  }
  return true;
}

}  // namespace

bool LoadSigCommand(EditorState& state) {
  std::string text(state.SigFileName.view());
  AskText(state, PromptRows::kOne, "Load Sig:", text, decltype(state.SigFileName)::kCapacity);
  if (!text.empty()) LoadTypedSig(state, text);
  AfterLoadSig(state);
  return true;
}

}  // namespace pelko::editor
