#include "editor/load_sig_command.h"

#include <cstring>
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

// The first file the name finds (wildcards allowed), with the directory
// searched; nothing when none.
struct TypedMatch {
  platform::PathParts parts;
  std::string directory;
  std::vector<platform::FoundFile> found;
};

TypedMatch MatchTyped(std::string_view name, platform::NameCase match) {
  TypedMatch m;
  m.parts = platform::SplitPath(platform::ExpandPath(name));
  const std::string pattern = m.parts.name + m.parts.extension;
  if (pattern.empty()) return m;
  m.directory = DirectoryToSearch(m.parts.directory, match);
  m.found = platform::FindFiles(m.directory, pattern, 1, match);
  return m;
}

// Loads the sig the typed name finds, a relative name beside the record
// first, as the record's own names are; false, with a message, when none.
bool LoadTypedSig(EditorState& state, std::string_view typed) {
  const bool pc = state.mode() == config::TextMode::kPc;
  const platform::NameCase match = pc ? platform::NameCase::kBlind : platform::NameCase::kExact;
  TypedMatch m;
  if (!typed.starts_with('/') && !state.record_directory.empty()) {
    m = MatchTyped(state.record_directory + std::string(typed), match);
  }
  if (m.found.empty()) m = MatchTyped(typed, match);
  if (m.found.empty()) {
    ShowMessage(state.popup(), state.record.MessageColor, "File not found");
    return false;
  }
  const platform::PathParts& parts = m.parts;
  const std::string& directory = m.directory;
  const std::vector<platform::FoundFile>& found = m.found;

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
  // A file that is there but cannot be read is refused as one that is not
  // there, the old sig kept, with the system's reason.
  sig::SigBlock loaded = state.block;
  const Status read = sig::LoadSig(loaded, directory + found.front().name, state.mode());
  if (!read.ok()) {
    ShowMessage(state.popup(), state.record.MessageColor,
                std::string(kSigNotRead) + ": " + std::strerror(read.error()));
    return false;
  }
  state.block = loaded;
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
  const screen::LineEnd end =
      AskText(state, PromptRows::kOne, "Load Sig:", text, decltype(state.SigFileName)::kCapacity);
  // A name the field cut names another file: the old sig stays, and why is said.
  if (end == screen::LineEnd::kEnterCut) {
    ShowMessage(state.popup(), state.record.MessageColor, kSigNameCut);
  } else if (!text.empty()) {
    LoadTypedSig(state, text);
  }
  AfterLoadSig(state);
  return true;
}

}  // namespace pelko::editor
