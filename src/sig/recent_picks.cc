/*
 * Keeps a phrase list from repeating itself by remembering hashes of the latest picks, newest
 * first. PickUnrepeated chooses among the phrases whose text was picked longest ago and leaves the
 * history alone, so RememberPick has to follow it to record the choice. RepeatWindow bounds both
 * by the size of the list. FormatRecentPicks and ParseRecentPicks turn the history into text and
 * back, tied to one path.
 */
#include "sig/recent_picks.h"

#include <algorithm>

namespace pelko::sig {

namespace {

constexpr std::string_view kFormatLine = "pelko recent picks 1";
constexpr std::string_view kPathPrefix = "path ";
constexpr std::size_t kHashDigits = 16;
constexpr char kHexDigits[] = "0123456789abcdef";

// Keeps the path on one line: a newline becomes \x0a, and doubling backslashes keeps a path that
// literally contains \x0a distinct from it.
std::string EscapedPath(std::string_view path) {
  std::string line;
  for (const char c : path) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      line += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += kHexDigits[byte >> 4];
      line += kHexDigits[byte & 0xF];
    } else {
      line += c;
    }
  }
  return line;
}

std::string HexOf(uint64_t hash) {
  std::string digits(kHashDigits, '0');
  // Fills from the last digit backwards, lowest four bits first, so 0x1f ends in "1f" after
  // fourteen zeros.
  for (std::size_t i = kHashDigits; i-- > 0; hash >>= 4) digits[i] = kHexDigits[hash & 0xF];
  return digits;
}

// Only what HexOf writes: 16 lower-case digits.
bool ParseHex(std::string_view digits, uint64_t& hash) {
  if (digits.size() != kHashDigits) return false;
  hash = 0;
  for (const char c : digits) {
    uint64_t value = 0;
    if (c >= '0' && c <= '9') {
      value = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value = static_cast<uint64_t>(c - 'a' + 10);
    } else {
      return false;
    }
    hash = hash << 4 | value;
  }
  return true;
}

}  // namespace

// FNV-1a, wrapping at 64 bits. The results are written out by FormatRecentPicks, so a changed
// constant would leave saved hashes matching no phrase.
uint64_t PhraseHash(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3;
  }
  return hash;
}

uint16_t RepeatWindow(uint16_t PhraseCount) {
  // Without this, a count of 0 would wrap to 65535 in the subtraction below.
  if (PhraseCount <= 1) return 0;
  return std::min<uint16_t>(kMaxRecentPicks, static_cast<uint16_t>(PhraseCount - 1));
}

uint16_t PickUnrepeated(const TagPhraseList& list, const RecentPicks& recent,
                        const std::function<uint16_t(uint16_t n)>& pick) {
  const uint16_t count = list.PhraseCount();
  // The history can be longer than the window when the list has shrunk since; the older entries
  // are then ignored.
  const auto window = recent.hashes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                  RepeatWindow(count), recent.hashes.size()));
  // How many picks ago each phrase's text was picked, the window's length
  // for one not within it; the candidates are the phrases picked longest ago.
  std::vector<std::ptrdiff_t> age(count);
  std::ptrdiff_t oldest = 0;
  for (uint16_t n = 1; n <= count; ++n) {
    const uint64_t hash = PhraseHash(ReadPhrase(list, n));
    // With phrases A, B, C and history B, A, the ages are 1, 0, 2, so only C is a candidate.
    // Phrases with equal text share an age.
    age[n - 1] = std::find(recent.hashes.begin(), window, hash) - recent.hashes.begin();
    oldest = std::max(oldest, age[n - 1]);
  }
  std::vector<uint16_t> candidates;
  for (uint16_t n = 1; n <= count; ++n) {
    if (age[n - 1] == oldest) candidates.push_back(n);
  }
  const auto size = static_cast<uint16_t>(candidates.size());
  return candidates[pick(size) % size];
}

void RememberPick(RecentPicks& recent, std::string_view phrase, uint16_t PhraseCount) {
  std::vector<uint64_t> hashes;
  const std::size_t keep = RepeatWindow(PhraseCount);
  if (keep > 0) hashes.push_back(PhraseHash(phrase));
  for (const uint64_t hash : recent.hashes) {
    if (hashes.size() >= keep) break;
    hashes.push_back(hash);
  }
  // Set only on a real difference and not cleared here.
  if (hashes != recent.hashes) recent.changed = true;
  recent.hashes = std::move(hashes);
}

std::string FormatRecentPicks(const RecentPicks& recent, std::string_view full_path) {
  std::string text(kFormatLine);
  text += '\n';
  text += kPathPrefix;
  text += EscapedPath(full_path);
  text += '\n';
  for (const uint64_t hash : recent.hashes) text += HexOf(hash) + '\n';
  return text;
}

RecentPicks ParseRecentPicks(std::string_view text, std::string_view full_path) {
  RecentPicks recent;
  const std::string path_line = std::string(kPathPrefix) + EscapedPath(full_path);
  std::size_t line_number = 0;
  for (std::size_t from = 0; from < text.size(); ++line_number) {
    const std::size_t end = text.find('\n', from);
    // Each line must end in a newline, so text cut off mid-line yields an empty history, not a
    // partial one.
    if (end == std::string_view::npos) return {};
    const std::string_view line = text.substr(from, end - from);
    from = end + 1;
    uint64_t hash = 0;
    if (line_number == 0) {
      if (line != kFormatLine) return {};
    } else if (line_number == 1) {
      if (line != path_line) return {};
    } else if (recent.hashes.size() < kMaxRecentPicks && ParseHex(line, hash)) {
      recent.hashes.push_back(hash);
    } else {
      return {};
    }
  }
  // Both header lines are required, but no hashes after them is valid.
  if (line_number < 2) return {};
  return recent;
}

}  // namespace pelko::sig
