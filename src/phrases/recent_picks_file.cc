#include "phrases/recent_picks_file.h"

#include "platform/files.h"
#include "platform/locked_rewrite.h"
#include "platform/state_dir.h"

namespace pelko::phrases {

namespace {

constexpr std::string_view kFilePrefix = "recent-";

std::string HashName(std::string_view key) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string name(kFilePrefix);
  const uint64_t hash = PhraseHash(key);
  for (int shift = 60; shift >= 0; shift -= 4) name += kHexDigits[hash >> shift & 0xF];
  return name;
}

}  // namespace

RecentPicksFile RecentPicksFileFor(std::string_view state_directory, std::string_view phrase_file) {
  RecentPicksFile file;
  if (state_directory.empty() || phrase_file.empty()) return file;
  file.key = platform::ExpandPath(platform::ResolveName(phrase_file));
  file.path = platform::ExpandPath(std::string(state_directory) + "/" + HashName(file.key));
  return file;
}

RecentPicks LoadRecentPicks(RecentPicksFile& file) {
  if (file.path.empty()) return {};
  // Not followed: the write that comes would replace what it points at.
  if (platform::IsSymbolicLink(file.path)) {
    file.replace = true;
    return {};
  }
  std::string text;
  const Status read =
      platform::ReadFile(file.path, text, kMaxRecentPicksBytes + 1, platform::NameCase::kExact);
  file.replace = !read.ok() && !read.missing();
  if (!read.ok() || text.size() > kMaxRecentPicksBytes) return {};
  return ParseRecentPicks(text, file.key);
}

void SaveRecentPicks(const RecentPicksFile& file, const RecentPicks& recent,
                     const platform::FaultPlan* faults) {
  if (file.path.empty() || !recent.changed) return;
  const platform::PathParts parts = platform::SplitPath(file.path);
  if (!platform::MakeStateDirectory(parts.directory).ok()) return;
  if (file.replace && !platform::RemoveStateFile(file.path).ok()) return;
  // Merged under the lock into the memory as it is now, so that the picks of
  // runs at the same time all stay. A failed write leaves the old memory
  // whole, which is as good as any; one lost in a crash is no memory: not
  // worth a flush to the disk.
  const auto merge = [&](std::string_view bytes) {
    const RecentPicks now =
        bytes.size() > kMaxRecentPicksBytes ? RecentPicks{} : ParseRecentPicks(bytes, file.key);
    return FormatRecentPicks(MergeRecentPicks(recent, now), file.key);
  };
  platform::RewriteLocked(file.path, merge, platform::NameCase::kExact, platform::Flush::kSkipped,
                          faults)
      .IgnoreError();
}

}  // namespace pelko::phrases
