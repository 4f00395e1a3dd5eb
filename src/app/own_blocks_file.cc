#include "app/own_blocks_file.h"

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/open_file.h"
#include "platform/state_dir.h"

namespace pelko::app {

namespace {

constexpr std::string_view kFileName = "own-blocks";

// The file's blocks as they are now: none for anything but a readable memory.
std::vector<OwnBlock> ReadOwnBlocks(std::string_view path) {
  std::string text;
  const Status read =
      platform::ReadFile(path, text, kMaxOwnBlocksFileBytes + 1, platform::NameCase::kExact);
  if (!read.ok() || text.size() > kMaxOwnBlocksFileBytes) return {};
  return ParseOwnBlocks(text);
}

}  // namespace

std::string OwnBlocksFileIn(std::string_view state_directory) {
  if (state_directory.empty()) return {};
  return platform::ExpandPath(std::string(state_directory) + "/" + std::string(kFileName));
}

std::vector<OwnBlock> LoadOwnBlocks(std::string_view path) {
  if (path.empty() || platform::IsSymbolicLink(path)) return {};
  return ReadOwnBlocks(path);
}

void SaveOwnBlock(std::string_view path, std::string_view block) {
  if (path.empty()) return;
  if (!platform::MakeStateDirectory(platform::SplitPath(path).directory).ok()) return;
  if (platform::IsSymbolicLink(path) && !platform::RemoveStateFile(path).ok()) return;
  // Made first, so that there is a file to take turns on.
  if (platform::CreateFileIfMissing(path) == platform::Creation::kLeftAlone) return;
  platform::FileLock lock;
  if (!platform::LockFile(path, lock).ok()) return;
  std::vector<OwnBlock> blocks = ReadOwnBlocks(path);
  RememberOwnBlock(blocks, block);
  // Replaced whole or not at all; one lost in a crash costs a block signed
  // twice at the most, which the user sees before sending: no flush.
  const Status written = platform::WriteFileAtomically(
      path, FormatOwnBlocks(blocks), platform::NameCase::kExact, platform::Flush::kSkipped);
  if (!written.ok()) return;
}

}  // namespace pelko::app
