// The memory of the random pick: the phrases picked last with one tag-phrase
// file, so that the pick does not give one of them again. A phrase is known
// by a hash of its text, not by its number, so that phrases added, edited or
// moved in the file between runs do not confuse it. The memory keeps no more
// picks than the window needs, and travels as a small text file
// (recent_picks_file.h); any text that is not such a file is no memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/phrase_list.h"

namespace pelko::phrases {

// A uniform pick of 0 .. n - 1 for n >= 1; the program seeds it from the
// clock, tests fix it.
using RandomPick = std::function<uint16_t(uint16_t n)>;

// The most picks the memory ever holds.
inline constexpr uint16_t kMaxRecentPicks = 64;

struct RecentPicks {
  std::vector<uint64_t> hashes;  // most recent first, at most kMaxRecentPicks
  bool changed = false;          // since it was loaded: only then is it written
  // This run's own picks, most recent first, and how many picks the last
  // of them kept: what the write merges into the memory as it is then.
  std::vector<uint64_t> picked;
  uint16_t window = 0;
};

// A fixed hash of the bytes, taken a word at a time: the same on every run
// and machine, so that a memory file stays readable from build to build.
uint64_t PhraseHash(std::string_view bytes);

// How many of the last picks a pick avoids: min(64, phrase_count / 2), so
// that a pick is never one of the last few and is still a choice among about
// half the list (a window of all but one would make the picks a fixed
// cycle).
uint16_t RepeatWindow(uint16_t phrase_count);

// A phrase number 1 to PhraseCount, uniform (through pick, which gives 0 to
// n - 1) among the phrases whose text is none of the window's last picks.
// A list may hold the same text more than once; when every phrase is among
// the recent ones, the window shrinks to the phrases picked longest ago, so
// a pick is always made. REQUIRES: the list is not empty.
uint16_t PickUnrepeated(const TagPhraseList& list, const RecentPicks& recent,
                        const RandomPick& pick);

// Puts the picked phrase first and keeps the RepeatWindow(phrase_count) most
// recent picks; changed when that differs from what was held.
void RememberPick(RecentPicks& recent, std::string_view phrase, uint16_t phrase_count);

// The memory a run leaves: its own picks (run.picked) first, then the
// picks of now (the memory as another run left it meanwhile) that are not
// among them, run.window of them at most; changed when that differs from
// now. So a pick that any run made stays remembered.
RecentPicks MergeRecentPicks(const RecentPicks& run, const RecentPicks& now);

// The file's text for the tag-phrase file at full_path: a line naming the
// format, a line with the path (a backslash and every control byte
// escaped, so that no path can break a line), one hash per line in hex.
std::string FormatRecentPicks(const RecentPicks& recent, std::string_view full_path);

// The picks FormatRecentPicks wrote for full_path; empty for anything else:
// another format or path, a bad hash, more than kMaxRecentPicks, a last line
// cut short.
RecentPicks ParseRecentPicks(std::string_view text, std::string_view full_path);

}  // namespace pelko::phrases
