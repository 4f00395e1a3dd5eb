// The blocks pelko appended to replies, remembered so that a later run knows
// its own block at the end of a reply from anyone else's signature (a
// forward's, the reader's own). A block is the bytes a sign-off wrote from
// its cut line (its first line when the cut line is off) to its last line
// end, without the line end it may have mended before them; it is known by
// its length and a digest of those bytes, so the memory holds no text of the
// user's. Any other signature at a reply's end is the reply's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelko::app {

// The most blocks remembered, the most recent first: a draft recalled after
// this many other sign-offs is signed as a new reply.
inline constexpr std::size_t kOwnBlocksKept = 256;

// Longer than this is no block of pelko's (the cut line and 11 lines of 255
// positions, each at most a 31-byte glyph, with their line ends), and is not
// remembered.
inline constexpr std::size_t kMaxOwnBlockBytes = 12 * (255 * 31 + 2);

struct OwnBlock {
  std::size_t length = 0;
  uint64_t digest = 0;
  bool operator==(const OwnBlock&) const = default;
};

// How a run treats a block of its own at the reply's end, as pelko-edit asks
// through the environment variable below; a run started otherwise appends
// as it always has.
enum class OwnBlockRule {
  kAppend,    // the block goes after whatever the reply ends with
  kReplace,   // signing puts the new block in the place of our own
  kRequired,  // kReplace, and a reply that does not end with ours is left
              // at once, with no screen (the editor changed nothing)
};
inline constexpr const char* kOwnBlockVariable = "PELKO_OWN_BLOCK";

// "replace" and "required"; anything else (unset too) is kAppend.
OwnBlockRule OwnBlockRuleOf(const char* value);

OwnBlock OwnBlockOf(std::string_view block);

// The length of the longest remembered block that tail ends with, byte for
// byte (a digest that matches counts as the same bytes); 0 when none does.
// The tail needs only the last LongestOwnBlock(blocks) bytes of the reply.
std::size_t OwnBlockAtEnd(std::string_view tail, std::span<const OwnBlock> blocks);
std::size_t LongestOwnBlock(std::span<const OwnBlock> blocks);

// Puts block first (once: an older entry of the same bytes goes) and keeps
// the kOwnBlocksKept most recent. A block longer than kMaxOwnBlockBytes, or
// empty, leaves the list as it is.
void RememberOwnBlock(std::vector<OwnBlock>& blocks, std::string_view block);

// The memory's text: a line naming the format, then a line per block, its
// length and digest in decimal.
std::string FormatOwnBlocks(std::span<const OwnBlock> blocks);

// The blocks FormatOwnBlocks wrote; empty for any other text (another
// format, a bad number, a last line cut short, more than kOwnBlocksKept).
std::vector<OwnBlock> ParseOwnBlocks(std::string_view text);

}  // namespace pelko::app
