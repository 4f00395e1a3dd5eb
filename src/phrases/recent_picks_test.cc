/*
 * Checks the memory without touching the disk: the pick and the window that limits it, the hash,
 * the merge of two runs' picks, and the text form. Most pick tests loop as a program run would,
 * with PickUnrepeated choosing a number and RememberPick recording that phrase's text before the
 * next pick. The random source has a fixed seed, but the expectations are about properties such as
 * no repeats and even spread, not about particular numbers drawn. The format tests write a memory
 * as text and parse it back, then damage the text in one way at a time.
 */
#include "phrases/recent_picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace pelko::phrases {
namespace {

// A phrase's number is its place in texts, counted from 1.
TagPhraseList ListOf(const std::vector<std::string>& texts) {
  TagPhraseList list;
  for (const std::string& text : texts) AppendPhrase(list, text, config::TextMode::kPc);
  return list;
}

// All the texts differ, so here a repeated number and a repeated text are the same thing.
TagPhraseList Numbered(int count) {
  TagPhraseList list;
  for (int n = 1; n <= count; ++n)
    AppendPhrase(list, "Phrase " + std::to_string(n), config::TextMode::kPc);
  return list;
}

// A pick of the kind the program makes, from a fixed seed.
struct SeededPick {
  // The engine moves on with every draw. A copy would start the same sequence again, so callers
  // hand this object on through std::ref.
  std::mt19937 engine{12345};
  uint16_t operator()(uint16_t n) {
    // Both bounds are inclusive, hence n - 1; n must be at least 1, or the range would be upside
    // down.
    return static_cast<uint16_t>(std::uniform_int_distribution<int>(0, n - 1)(engine));
  }
};

// Picks made one after another as the editor makes them, the memory going
// from one to the next.
std::vector<uint16_t> PickInTurn(const TagPhraseList& list, RecentPicks& recent, int picks,
                                 SeededPick& pick) {
  std::vector<uint16_t> numbers;
  const std::function<uint16_t(uint16_t)> fn = std::ref(pick);
  for (int i = 0; i < picks; ++i) {
    // The pick comes before the remembering, so each pick sees the ones before it but not itself.
    const uint16_t n = PickUnrepeated(list, recent, fn);
    numbers.push_back(n);
    RememberPick(recent, ReadPhrase(list, n), list.PhraseCount());
  }
  return numbers;
}

TEST(RecentPicksTest, TheWindowIsHalfThePhrasesUpTo64) {
  // The half is rounded down, so 5 gives 2. 128 is the first count to reach the limit of 64, and
  // 200 would give 100 but is cut to 64.
  const struct {
    uint16_t count;
    uint16_t window;
  } cases[] = {{0, 0},   {1, 0},    {2, 1},    {3, 1},    {5, 2},
               {64, 32}, {128, 64}, {129, 64}, {200, 64}, {MaxPhrases, 64}};
  for (const auto& c : cases) EXPECT_EQ(RepeatWindow(c.count), c.window) << c.count;
}

TEST(RecentPicksTest, NoPhraseComesBackWithinTheWindow) {
  // The windows are 0, 1, 2 and 50.
  for (const int count : {1, 2, 5, 100}) {
    const TagPhraseList list = Numbered(count);
    const auto window = static_cast<std::size_t>(RepeatWindow(list.PhraseCount()));
    RecentPicks recent;
    SeededPick pick;
    const std::vector<uint16_t> numbers = PickInTurn(list, recent, 300, pick);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      ASSERT_GE(numbers[i], 1) << count;
      ASSERT_LE(numbers[i], count) << count;
      // The first picks have fewer than window picks behind them, hence the smaller of the two.
      // With one phrase the window is 0, so the loop does not run and the phrase may repeat.
      for (std::size_t back = 1; back <= std::min(i, window); ++back) {
        ASSERT_NE(numbers[i], numbers[i - back]) << count << ": pick " << i << " repeats";
      }
    }
    EXPECT_EQ(recent.hashes.size(), window) << count << ": never more than the window needs";
    // A window of 1 leaves one phrase to choose, so the order is fixed after the first pick.
    if (count == 2) {
      EXPECT_NE(numbers[0], numbers[1]);
      EXPECT_EQ(numbers[0], numbers[2]) << "two phrases alternate";
    }
  }
}

TEST(RecentPicksTest, ThePickIsUniformAmongThePhrasesNotPickedLately) {
  const TagPhraseList list = Numbered(10);
  RecentPicks recent;
  // Ten phrases make a window of 5, just enough to keep all five odd numbers.
  for (const uint16_t n : {1, 3, 5, 7, 9}) RememberPick(recent, ReadPhrase(list, n), 10);
  SeededPick pick;
  std::map<uint16_t, int> times;
  constexpr int kPicks = 20000;
  // Nothing is remembered between these picks, so every draw is among the same five even numbers.
  for (int i = 0; i < kPicks; ++i) ++times[PickUnrepeated(list, recent, std::ref(pick))];
  ASSERT_EQ(times.size(), 5u) << "only the five not picked lately";
  for (const auto& [n, count] : times) {
    EXPECT_EQ(n % 2, 0) << n;
    // 4000 picks are expected for each, give or take 400. The standard deviation is about 57, so
    // an even pick stays well inside that.
    EXPECT_NEAR(count, kPicks / 5, kPicks / 50) << "phrase " << n;
  }
}

TEST(RecentPicksTest, RepeatedTextsNeverLeaveThePickStuck) {
  const struct {
    std::vector<std::string> texts;
    // As a set, two equal texts count once: {"a", "b"} means that the two picks differ, {"same"}
    // that they are alike.
    std::set<std::string> every_two;  // what two picks in a row give, when that is fixed
  } cases[] = {
      {{"same", "same", "same"}, {"same"}},
      // Once "b" was picked, both copies of "a" are older than it.
      {{"a", "a", "b"}, {"a", "b"}},
      {{"x", "y", "x", "y"}, {"x", "y"}},
  };
  for (const auto& c : cases) {
    const TagPhraseList list = ListOf(c.texts);
    RecentPicks recent;
    SeededPick pick;
    // In the first list every phrase is recent after one pick, so the window of 1 must shrink to
    // 0. In the last the window is 2 and both texts are soon recent, so it shrinks to let the
    // older one back in.
    const std::vector<uint16_t> numbers = PickInTurn(list, recent, 40, pick);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
      const std::set<std::string> two = {ReadPhrase(list, numbers[i - 1]).str(),
                                         ReadPhrase(list, numbers[i]).str()};
      EXPECT_EQ(two, c.every_two) << c.texts.size() << " phrases, picks " << i - 1 << ", " << i;
    }
  }
}

TEST(RecentPicksTest, PhrasesAreKnownByTheirTextNotTheirNumber) {
  RecentPicks recent;
  const TagPhraseList before = ListOf({"A", "B", "C", "D", "E"});
  // Five phrases make a window of 2, so C and B are kept and the pick of A has already dropped
  // out.
  for (const uint16_t n : {1, 2, 3}) RememberPick(recent, ReadPhrase(before, n), 5);
  // Between runs C moved to the top, X was added, A was edited into A2.
  const TagPhraseList after = ListOf({"C", "X", "B", "A2", "D", "E"});
  // In the new list C is number 1 and B number 3. Neither may turn up, and each of the other four
  // must turn up at least once over the twelve values.
  std::set<uint16_t> picked;
  for (uint16_t value = 0; value < 12; ++value) {
    picked.insert(PickUnrepeated(after, recent, [&](uint16_t n) {
      // Either way of drawing is accepted, so the test does not tie the pick to one of them.
      EXPECT_TRUE(n == 6 || n == 4) << "all the phrases, or the four not picked lately: " << n;
      return value;
    }));
  }
  EXPECT_EQ(picked, (std::set<uint16_t>{2, 4, 5, 6})) << "C and B were picked lately, A is gone";
}

TEST(RecentPicksTest, RememberingKeepsTheWindowAndTellsAChange) {
  RecentPicks recent;
  RememberPick(recent, "only", 1);
  EXPECT_TRUE(recent.hashes.empty()) << "one phrase needs no memory";
  // The memory was empty before and after, so there is nothing to write.
  EXPECT_FALSE(recent.changed);
  RememberPick(recent, "a", 5);
  RememberPick(recent, "b", 5);
  RememberPick(recent, "c", 5);
  // The window for five phrases is 2, so "a" fell out when "c" came in.
  EXPECT_EQ(recent.hashes, (std::vector<uint64_t>{PhraseHash("c"), PhraseHash("b")}));
  EXPECT_TRUE(recent.changed);
  // A list shrunk to two: the memory shrinks with it.
  RememberPick(recent, "d", 2);
  EXPECT_EQ(recent.hashes, std::vector<uint64_t>{PhraseHash("d")});
}

TEST(RecentPicksTest, TheHashIsFixedAndKeepsCloseTextsApart) {
  // Memory files written by one build are read by the next.
  EXPECT_EQ(PhraseHash(""), 0x456b127ae09c4eccu);
  // The hashes are stored in the memory files and also name them. With another hash function the
  // old files would no longer be found, so these values must not change.
  EXPECT_EQ(PhraseHash("a"), 0x4f4487e6ae29eeb1u);
  EXPECT_EQ(PhraseHash("Never trust a computer you can't lift"), 0xec0c038b110d0434u);
  std::set<uint64_t> seen;
  std::size_t texts = 0;
  for (int n = 1; n <= MaxPhrases; ++n) {
    const std::string text = "Phrase " + std::to_string(n);
    // The variants differ by little: a zero byte at the end, which must not pass for padding of
    // the last word, a blank at the end, and every byte moved on by one.
    for (const std::string& variant : {text, text + '\0', text + ' ', "x" + text}) {
      seen.insert(PhraseHash(variant));
      ++texts;
    }
  }
  // The set drops duplicates, so equal sizes mean that no two texts share a hash.
  EXPECT_EQ(seen.size(), texts);
}

// What a run writes onto the memory another run left meanwhile: its own
// picks first, the other's after them, the window's number at most.
TEST(RecentPicksTest, ARunsPicksAreMergedIntoTheMemoryAsItIsNow) {
  struct Case {
    const char* name;
    std::vector<uint64_t> picked;
    uint16_t window;
    std::vector<uint64_t> now;
    std::vector<uint64_t> merged;
    bool changed;
  };
  // With a window of 2, {1} merged into {7, 8, 9} takes 1 first and has room for 7 only. Where 7
  // is picked again over {8, 7}, the hashes stay the same but their order does not, which is a
  // change too.
  const Case cases[] = {
      {"both kept", {1}, 4, {7, 8}, {1, 7, 8}, true},
      {"own picks first, newest first", {2, 1}, 4, {7}, {2, 1, 7}, true},
      {"the window cuts the oldest", {1}, 2, {7, 8, 9}, {1, 7}, true},
      {"a pick already there counts once", {7}, 4, {8, 7}, {7, 8}, true},
      {"nothing new", {7}, 4, {7, 8}, {7, 8}, false},
      {"no memory yet", {3}, 4, {}, {3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecentPicks run;
    // The run's own hashes stay empty: what it loaded earlier has no part in the merge, only its
    // picks and its window.
    run.picked = c.picked;
    run.window = c.window;
    RecentPicks now;
    now.hashes = c.now;
    const RecentPicks merged = MergeRecentPicks(run, now);
    EXPECT_EQ(merged.hashes, c.merged);
    EXPECT_EQ(merged.changed, c.changed);
  }
}

TEST(RecentPicksTest, RememberingKeepsTheRunsOwnPicksForTheMerge) {
  RecentPicks recent;
  // Stands for a pick loaded from the file. It must not show up in picked, which holds this run's
  // picks only.
  recent.hashes = {PhraseHash("old")};
  RememberPick(recent, "first", 10);
  RememberPick(recent, "second", 10);
  EXPECT_EQ(recent.picked, (std::vector<uint64_t>{PhraseHash("second"), PhraseHash("first")}));
  // Half of the ten phrases given with the last pick.
  EXPECT_EQ(recent.window, 5);
}

TEST(RecentPicksFormatTest, ReadsBackWhatItWroteForTheSamePathOnly) {
  RecentPicks recent;
  // The extremes of the range: 0 is a hash like any other, and is written with all its 16 digits.
  recent.hashes = {0x0123456789abcdef, 0, 0xffffffffffffffff};
  const char* paths[] = {"/home/ann/tags.txt", "/odd\\name/tags", "/line\nbreak/tags",
                         "/tab\tand\x7f/tags", "/Jörg/tägs"};
  for (const char* path : paths) {
    const std::string text = FormatRecentPicks(recent, path);
    // The format line, the path line and three hashes. The path with a line break in it keeps to
    // this count only because the break is escaped.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << path << ": one line each";
    EXPECT_EQ(ParseRecentPicks(text, path).hashes, recent.hashes) << path;
    EXPECT_FALSE(ParseRecentPicks(text, path).changed);
    EXPECT_TRUE(ParseRecentPicks(text, "/home/ann/other.txt").hashes.empty()) << path;
  }
  // The backslash is doubled and the line break becomes \x0a. The "c" after it belongs to the
  // path, since the escape has exactly two digits.
  EXPECT_EQ(FormatRecentPicks(recent, "/a\\b\nc"),
            "pelko recent picks 1\npath /a\\\\b\\x0ac\n0123456789abcdef\n0000000000000000\n"
            "ffffffffffffffff\n");
  // The escapes keep apart paths that would otherwise write the same line.
  EXPECT_TRUE(ParseRecentPicks(FormatRecentPicks(recent, "/a\nb"), "/a\\x0ab").hashes.empty());
}

TEST(RecentPicksFormatTest, AnythingDamagedIsNoMemory) {
  const std::string head = "pelko recent picks 1\npath /t\n";
  const std::string hash = "0123456789abcdef\n";
  std::string sixty_four;
  for (int i = 0; i < 64; ++i) sixty_four += hash;
  // The head and the hash line are good, and 64 hashes are still allowed, so the cases below that
  // build on them fail for their own damage alone.
  EXPECT_EQ(ParseRecentPicks(head + sixty_four, "/t").hashes.size(), 64u);
  EXPECT_TRUE(ParseRecentPicks(head, "/t").hashes.empty());
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"garbage", "hello world\n"},
      {"binary", std::string("\0\x01\xff\n\0", 5)},
      {"another format", "pelko recent picks 2\npath /t\n" + hash},
      {"no path line", "pelko recent picks 1\n" + hash},
      {"cut short", head + "0123456789ab"},
      {"no last line end", head + "0123456789abcdef"},
      {"upper-case hex", head + "0123456789ABCDEF\n"},
      {"too few digits", head + "0123456789abcde\n"},
      {"too many digits", head + "0123456789abcdef0\n"},
      {"not hex", head + "0123456789abcdeg\n"},
      {"a blank line", head + hash + "\n"},
      {"a carriage return", head + "0123456789abcdef\r\n"},
      {"more than 64", head + sixty_four + hash},
  };
  for (const auto& c : cases) {
    // One bad line discards the whole memory: the blank line and the 65th hash come after good
    // hashes, and still none is kept.
    EXPECT_TRUE(ParseRecentPicks(c.text, "/t").hashes.empty()) << c.what;
  }
}

}  // namespace
}  // namespace pelko::phrases
