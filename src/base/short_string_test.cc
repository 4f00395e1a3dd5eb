/*
 * Checks that a ShortString cuts text at its capacity, and that shortening one hides bytes without
 * erasing them, so that SetLength and the file form still show them.
 */
#include "base/short_string.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pelko {
namespace {

TEST(ShortStringTest, TakesAtMostItsCapacity) {
  ShortString<5> s("abcdefgh");
  EXPECT_EQ(s.view(), "abcde");
  EXPECT_FALSE(s.Append('x'));
  EXPECT_EQ(s.size(), 5u);
}

TEST(ShortStringTest, FileFormIsLengthByteThenAllBytes) {
  ShortString<4> s("ab");
  std::array<uint8_t, ShortString<4>::kFileSize> out{};
  s.Encode(out.data());
  // The constructor zeroes the positions the text leaves over, so the last two bytes are known
  // values.
  EXPECT_EQ(out, (std::array<uint8_t, 5>{2, 'a', 'b', 0, 0}));
}

TEST(ShortStringTest, DecodeClampsTheLengthToTheCapacity) {
  const std::array<uint8_t, 5> in = {200, 'w', 'x', 'y', 'z'};
  ShortString<4> s = ShortString<4>::Decode(in.data());
  EXPECT_EQ(s.size(), 4u);
  EXPECT_EQ(s.view(), "wxyz");
}

TEST(ShortStringTest, BytesPastTheLengthSurviveARoundTrip) {
  // Length 1 leaves four bytes past it, and Encode must write them back unchanged.
  const std::array<uint8_t, 6> in = {1, 'a', 0xFF, 'q', 0x00, 0x82};
  ShortString<5> s = ShortString<5>::Decode(in.data());
  EXPECT_EQ(s.view(), "a");
  std::array<uint8_t, 6> out{};
  s.Encode(out.data());
  EXPECT_EQ(out, in);
}

TEST(ShortStringTest, AssignKeepsTheBytesBehindTheNewLength) {
  ShortString<6> s("abcdef");
  s.Assign("xy");
  EXPECT_EQ(s.view(), "xy");
  s.SetLength(4);
  // Assign overwrote only a and b, so length 4 shows c and d of the first text again.
  EXPECT_EQ(s.view(), "xycd");
}

TEST(ShortStringTest, ResizeFillsOnlyNewlyExposedPositions) {
  ShortString<6> s("abc");
  s.Resize(5, '.');
  EXPECT_EQ(s.view(), "abc..");
  s.Resize(2);
  EXPECT_EQ(s.view(), "ab");
  s.Resize(9, '-');
  // 9 is cut to 6, and filling starts at length 2, so the old c is overwritten too.
  EXPECT_EQ(s.view(), "ab----");
}

TEST(ShortStringTest, ComparesByMeaningfulCharactersOnly) {
  ShortString<6> a("abcdef");
  a.SetLength(2);
  ShortString<6> b("ab");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, std::string_view("ab"));
}

}  // namespace
}  // namespace pelko
