// Where the memory of the random pick lives and how it is read and written:
// one small file per tag-phrase file in the state directory, named by a hash
// of the tag-phrase file's full path and holding that path to check it. The
// memory is a convenience: a file that is missing, unreadable or damaged is
// no memory, and a write that fails is dropped; neither is ever an error.
#pragma once

#include <string>
#include <string_view>

#include "phrases/recent_picks.h"
#include "platform/fault_plan.h"

namespace pelko::phrases {

// Files larger than this are damaged: the longest path escaped and 64
// hashes take well under it.
inline constexpr std::size_t kMaxRecentPicksBytes = 32 * 1024;

struct RecentPicksFile {
  std::string path;  // the memory file; empty: the run has no memory
  std::string key;   // the tag-phrase file's full path
  // What was there could not be read (unreadable, not a file): the write
  // puts a new file in its place rather than keeping its permissions.
  bool replace = false;
};

// The memory file in state_directory for the tag-phrase file phrase_file,
// found as the list's loader finds it (ResolveName) and made a full path
// (ExpandPath). No memory when either name is empty.
RecentPicksFile RecentPicksFileFor(std::string_view state_directory, std::string_view phrase_file);

// The picks the file holds for its key; empty when there is no such file or
// it is damaged (ParseRecentPicks), too large, cannot be read or is a
// symbolic link (which the write then replaces with a file).
RecentPicks LoadRecentPicks(RecentPicksFile& file);

// When the picks changed: the state directory made if missing, then the
// run's picks merged into the memory as it is then (MergeRecentPicks),
// under its lock, and the file replaced atomically. Failures are dropped;
// the rewrite's host calls fail as faults plans (a test's seam).
void SaveRecentPicks(const RecentPicksFile& file, const RecentPicks& recent,
                     const platform::FaultPlan* faults = nullptr);

}  // namespace pelko::phrases
