/*
 * Draws bounded numbers from a Mersenne Twister engine seeded by the clock or by the caller.
 */
#include "platform/clock.h"

#include <chrono>

namespace pelko::platform {

uint32_t RandomGenerator::Next(uint32_t n) {
  // For 0, n - 1 would wrap to 4294967295 and open the whole range.
  if (n == 0) return 0;
  return std::uniform_int_distribution<uint32_t>(0, n - 1)(engine);
}

RandomGenerator SeededFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  std::seed_seq seed{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
  return RandomGenerator{std::mt19937(seed)};
}

RandomGenerator SeededWith(uint32_t seed) {
  return RandomGenerator{std::mt19937(seed)};
}

}  // namespace pelko::platform
