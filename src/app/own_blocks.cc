/*
 * Knows a block at the end of a reply by its length and hash, and keeps the known ones in a list
 * with the newest first. The functions hold no state: the caller owns the list, gets it from
 * ParseOwnBlocks, changes it with RememberOwnBlock and turns it back into text with
 * FormatOwnBlocks. The order of the lines in the text is the order of the list, so age survives a
 * round trip.
 */
#include "app/own_blocks.h"

#include <algorithm>
#include <charconv>

#include "phrases/recent_picks.h"

namespace pelko::app {

namespace {

// ParseOwnBlocks compares this line whole, so after a change here memories written before it read
// as empty.
constexpr std::string_view kFormatLine = "pelko own blocks 1";

// A decimal number that fills the whole field.
template <typename Number>
bool ParseNumber(std::string_view field, Number& value) {
  // The empty test comes first because front() needs a character. A sign is refused here for
  // whatever Number is, as from_chars takes a minus for signed types.
  if (field.empty() || field.front() == '+' || field.front() == '-') return false;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

OwnBlockRule OwnBlockRuleOf(const char* value) {
  const std::string_view rule = value == nullptr ? "" : value;
  if (rule == "replace") return OwnBlockRule::kReplace;
  if (rule == "required") return OwnBlockRule::kRequired;
  return OwnBlockRule::kAppend;
}

// The recent picks' hash: fixed from build to build, as a memory file needs.
OwnBlock OwnBlockOf(std::string_view block) {
  return {block.size(), phrases::PhraseHash(block)};
}

std::size_t OwnBlockAtEnd(std::string_view tail, std::span<const OwnBlock> blocks) {
  std::size_t found = 0;
  for (const OwnBlock& block : blocks) {
    // Skipping lengths up to found makes the result independent of the list's order. A block
    // longer than tail must be skipped before the substr below, where the unsigned subtraction
    // would wrap.
    if (block.length == 0 || block.length <= found || block.length > tail.size()) continue;
    if (OwnBlockOf(tail.substr(tail.size() - block.length)) == block) found = block.length;
  }
  return found;
}

std::size_t LongestOwnBlock(std::span<const OwnBlock> blocks) {
  std::size_t longest = 0;
  for (const OwnBlock& block : blocks) longest = std::max(longest, block.length);
  return std::min(longest, kMaxOwnBlockBytes);
}

void RememberOwnBlock(std::vector<OwnBlock>& blocks, std::string_view block) {
  if (block.empty() || block.size() > kMaxOwnBlockBytes) return;
  const OwnBlock own = OwnBlockOf(block);
  // Erasing before the insert moves a repeated block to the front instead of listing it twice. The
  // resize then drops from the back, where the oldest is.
  std::erase(blocks, own);
  blocks.insert(blocks.begin(), own);
  if (blocks.size() > kOwnBlocksKept) blocks.resize(kOwnBlocksKept);
}

std::string FormatOwnBlocks(std::span<const OwnBlock> blocks) {
  std::string text(kFormatLine);
  text += '\n';
  for (const OwnBlock& block : blocks) {
    text += std::to_string(block.length) + ' ' + std::to_string(block.digest) + '\n';
  }
  return text;
}

std::vector<OwnBlock> ParseOwnBlocks(std::string_view text) {
  std::vector<OwnBlock> blocks;
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // A last line without its line end voids the whole text: "12 345" cut to "12 34" would
    // otherwise pass as a valid entry with a wrong digest.
    if (end == std::string_view::npos) return {};
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != kFormatLine) return {};
      first = false;
      continue;
    }
    // The first blank splits the line; a further one stays in the digest field, where ParseNumber
    // refuses it.
    const std::size_t blank = line.find(' ');
    OwnBlock block;
    if (blank == std::string_view::npos || !ParseNumber(line.substr(0, blank), block.length) ||
        !ParseNumber(line.substr(blank + 1), block.digest) || block.length == 0 ||
        block.length > kMaxOwnBlockBytes || blocks.size() == kOwnBlocksKept) {
      return {};
    }
    blocks.push_back(block);
  }
  return blocks;
}

}  // namespace pelko::app
