#include "editor/load_sig_command.h"

#include <string>
#include <vector>

#include "editor/message_box.h"
#include "platform/files.h"
#include "screen/strings.h"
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

}  // namespace

bool LoadSigCommand(screen::Screen& screen, uint8_t page, screen::PromptState& prompt,
                    screen::ScreenImage& popup_image, uint8_t PromptColor, uint8_t MessageColor,
                    const config::ConfigRecord& record, uint8_t CharSet, sig::SigBlock& block,
                    bool& TagLineShown, ShortString<255>& SigFileName) {
  ShortString<255> text = SigFileName;
  screen::PromptBox(screen, prompt, text, page, 1, 8, 78, 10, PromptColor, "Load Sig:");
  if (text.empty()) return false;

  const std::string full = platform::ExpandPath(text.view());
  const platform::PathParts parts = platform::SplitPath(full);
  const std::string pattern = parts.name + parts.extension;
  const std::string directory = DirectoryToSearch(parts.directory);
  const std::vector<platform::FoundFile> found = platform::FindFiles(directory, pattern, 1);
  if (pattern.empty() || found.empty()) {
    ShowMessage(screen, page, popup_image, MessageColor, "File not found");
    return false;
  }

  // The file is opened by the name the directory holds, so that it is found
  // on a file system that tells case apart; the stored name is upper-case,
  // as the programs keep names for display and for the record.
  sig::LoadSig(block, directory + found.front().name);
  sig::RebuildSigBlock(block, record, CharSet, TagLineShown);
  SigFileName.Assign(platform::ExpandPath(parts.directory + found.front().name));
  UpcaseString(SigFileName);
  return true;
}

}  // namespace pelko::editor
