/*
 * Checks the range and repeatability of the generator, mostly with fixed seeds so that a run gives
 * the same result again.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <set>

namespace pelko::platform {
namespace {

TEST(RandomGeneratorTest, StaysInRangeAndReachesEveryValue) {
  RandomGenerator random = SeededWith(7);
  std::set<uint32_t> seen;
  for (int i = 0; i < 1000; ++i) {
    uint32_t v = random.Next(5);
    ASSERT_LT(v, 5u);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(random.Next(1), 0u);
  EXPECT_EQ(random.Next(0), 0u);
}

TEST(RandomGeneratorTest, AFixedSeedRepeatsItsSequence) {
  RandomGenerator a = SeededWith(42);
  RandomGenerator b = SeededWith(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Next(8192), b.Next(8192)) << "draw " << i;
  // A clock seed gives no sequence to compare with, so only the range is checked.
  RandomGenerator clock = SeededFromClock();
  EXPECT_LT(clock.Next(10), 10u);
}

}  // namespace
}  // namespace pelko::platform
