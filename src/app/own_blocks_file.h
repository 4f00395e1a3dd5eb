// Where the memory of pelko's own blocks lives and how it is read and
// written: one small file in the state directory, shared by every reply,
// since a block is known by its bytes and a recalled draft may come back
// under another name. The memory is a convenience: a file that is missing,
// unreadable or damaged remembers nothing (a block of ours then counts as
// anyone's signature), and a write that fails is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/own_blocks.h"

namespace pelko::app {

// Larger files are damaged: kOwnBlocksKept lines of two numbers take well
// under it.
inline constexpr std::size_t kMaxOwnBlocksFileBytes = 16 * 1024;

// The memory file in state_directory; empty (no memory) when that is.
std::string OwnBlocksFileIn(std::string_view state_directory);

// The blocks the file holds; none when there is no file name or no such
// file, or it is damaged, too large, unreadable or a symbolic link.
std::vector<OwnBlock> LoadOwnBlocks(std::string_view path);

// Remembers block (RememberOwnBlock): the state directory made if missing,
// then the memory as it is under the file's lock with the block put first,
// replaced atomically (platform::RewriteLocked), so that of two runs signing
// at once neither loses its block. A symbolic link in the file's place is
// replaced, never followed. Failures are dropped.
void SaveOwnBlock(std::string_view path, std::string_view block);

}  // namespace pelko::app
