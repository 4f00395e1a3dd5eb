#include "phrases/recent_picks.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>

namespace pelko::phrases {

namespace {

constexpr std::string_view kFormatLine = "pelko recent picks 1";
constexpr std::string_view kPathPrefix = "path ";
constexpr std::size_t kHashDigits = 16;
constexpr char kHexDigits[] = "0123456789abcdef";
// The filter of recent hashes: one bit for each value of their top 12 bits.
constexpr std::size_t kFilterBits = 4096;
constexpr int kFilterShift = 52;
// Draws of the uniform pick before the pick goes through the whole list:
// with half the phrases or more free, all of them fail once in 2^16 picks.
constexpr int kDrawsBeforeTheWholeList = 16;

// 2^64 divided by the golden ratio, odd: multiplying by it loses nothing.
constexpr uint64_t kGoldenRatio = 0x9e3779b97f4a7c15;

// Up to eight bytes from p as one number, the first the lowest, whatever
// the machine's byte order.
uint64_t LittleEndianWord(const char* p, std::size_t n) {
  uint64_t word = 0;
  std::memcpy(&word, p, n);
  if constexpr (std::endian::native == std::endian::big) {
    uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xFF);
    word = swapped;
  }
  return word;
}

// Each step can be undone, so two texts that differ in one word never meet.
uint64_t MixWord(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kGoldenRatio;
  return hash ^ hash >> 29;
}

std::string EscapedPath(std::string_view path) {
  std::string line;
  for (const char c : path) {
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

uint64_t PhraseHash(std::string_view bytes) {
  uint64_t hash = MixWord(kGoldenRatio, bytes.size());
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8)
    hash = MixWord(hash, LittleEndianWord(bytes.data() + at, 8));
  if (at < bytes.size())
    hash = MixWord(hash, LittleEndianWord(bytes.data() + at, bytes.size() - at));
  // splitmix64's finisher, so that every bit of the input reaches every bit.
  hash ^= hash >> 30;
  hash *= 0xbf58476d1ce4e5b9;
  hash ^= hash >> 27;
  hash *= 0x94d049bb133111eb;
  hash ^= hash >> 31;
  return hash;
}

uint16_t RepeatWindow(uint16_t phrase_count) {
  return std::min<uint16_t>(kMaxRecentPicks, phrase_count / 2);
}

uint16_t PickUnrepeated(const TagPhraseList& list, const RecentPicks& recent,
                        const RandomPick& pick) {
  const uint16_t count = list.PhraseCount();
  const auto first = recent.hashes.begin();
  const auto window = std::min<std::ptrdiff_t>(RepeatWindow(count),
                                               static_cast<std::ptrdiff_t>(recent.hashes.size()));
  // Most phrases are none of the recent picks: a filter on the hashes' top
  // bits tells nearly all of them without a search.
  std::bitset<kFilterBits> maybe_recent;
  for (auto hash = first; hash != first + window; ++hash) maybe_recent.set(*hash >> kFilterShift);
  auto age_of = [&](uint16_t n) {
    const uint64_t hash = PhraseHash(ReadPhrase(list, n));
    if (!maybe_recent.test(hash >> kFilterShift)) return window;
    return std::find(first, first + window, hash) - first;
  };
  // The window is at most half the list, so a phrase drawn from all of them
  // is one of the others at least every other time: drawing until one is,
  // costs a hash or two where going through the list would hash them all,
  // and is as uniform among the others.
  for (int tries = 0; tries < kDrawsBeforeTheWholeList; ++tries) {
    const auto n = static_cast<uint16_t>(pick(count) % count + 1);
    if (age_of(n) == window) return n;
  }
  // Where the same text fills the list, every phrase may be a recent one:
  // the candidates are then the phrases picked longest ago.
  std::vector<uint16_t> candidates;
  candidates.reserve(count);
  std::ptrdiff_t oldest = 0;
  for (uint16_t n = 1; n <= count; ++n) {
    const std::ptrdiff_t age = age_of(n);
    if (age < oldest) continue;
    if (age > oldest) candidates.clear();
    oldest = age;
    candidates.push_back(n);
  }
  const auto size = static_cast<uint16_t>(candidates.size());
  return candidates[pick(size) % size];
}

void RememberPick(RecentPicks& recent, std::string_view phrase, uint16_t phrase_count) {
  std::vector<uint64_t> hashes;
  const std::size_t keep = RepeatWindow(phrase_count);
  if (keep > 0) hashes.push_back(PhraseHash(phrase));
  for (const uint64_t hash : recent.hashes) {
    if (hashes.size() >= keep) break;
    hashes.push_back(hash);
  }
  if (hashes != recent.hashes) recent.changed = true;
  recent.hashes = std::move(hashes);
  if (keep > 0) recent.picked.insert(recent.picked.begin(), PhraseHash(phrase));
  recent.window = static_cast<uint16_t>(keep);
}

RecentPicks MergeRecentPicks(const RecentPicks& run, const RecentPicks& now) {
  RecentPicks merged;
  auto add = [&merged, &run](uint64_t hash) {
    if (merged.hashes.size() >= run.window) return;
    if (std::find(merged.hashes.begin(), merged.hashes.end(), hash) != merged.hashes.end()) return;
    merged.hashes.push_back(hash);
  };
  for (const uint64_t hash : run.picked) add(hash);
  for (const uint64_t hash : now.hashes) add(hash);
  merged.changed = merged.hashes != now.hashes;
  return merged;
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
  if (line_number < 2) return {};
  return recent;
}

}  // namespace pelko::phrases
