#include "app/own_blocks_file.h"

#include "platform/files.h"
#include "platform/locked_rewrite.h"
#include "platform/state_dir.h"

namespace pelko::app {

namespace {

constexpr std::string_view kFileName = "own-blocks";

}  // namespace

std::string OwnBlocksFileIn(std::string_view state_directory) {
  if (state_directory.empty()) return {};
  return platform::ExpandPath(std::string(state_directory) + "/" + std::string(kFileName));
}

std::vector<OwnBlock> LoadOwnBlocks(std::string_view path) {
  if (path.empty() || platform::IsSymbolicLink(path)) return {};
  std::string text;
  const Status read =
      platform::ReadFile(path, text, kMaxOwnBlocksFileBytes + 1, platform::NameCase::kExact);
  if (!read.ok() || text.size() > kMaxOwnBlocksFileBytes) return {};
  return ParseOwnBlocks(text);
}

void SaveOwnBlock(std::string_view path, std::string_view block) {
  if (path.empty()) return;
  if (!platform::MakeStateDirectory(platform::SplitPath(path).directory).ok()) return;
  if (platform::IsSymbolicLink(path) && !platform::RemoveStateFile(path).ok()) return;
  // Put first in the memory as it is under the lock, so that the blocks of
  // runs at the same time all stay. Replaced whole or not at all; one lost in
  // a crash costs at most a block signed twice, which the user sees before
  // sending: no flush to the disk.
  const auto remember = [block](std::string_view bytes) {
    std::vector<OwnBlock> blocks =
        bytes.size() > kMaxOwnBlocksFileBytes ? std::vector<OwnBlock>() : ParseOwnBlocks(bytes);
    RememberOwnBlock(blocks, block);
    return FormatOwnBlocks(blocks);
  };
  // A failed write leaves the old memory: the block is then not known as
  // ours, which costs no more than the crash would.
  platform::RewriteLocked(path, remember, platform::NameCase::kExact, platform::Flush::kSkipped)
      .IgnoreError();
}

}  // namespace pelko::app
