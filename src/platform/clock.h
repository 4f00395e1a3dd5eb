// The time of day as the seed of the programs' one random generator: a
// uniform pick of whole numbers 0 to n - 1 (the random tag-phrase).
#pragma once

#include <cstdint>
#include <random>

namespace pelko::platform {

// Plain state, owned by whoever draws from it; tests seed it with a fixed value.
struct RandomGenerator {
  std::mt19937 engine;

  // A uniform number 0 to n - 1; 0 when n is 0.
  uint32_t Next(uint32_t n);
};

// A generator seeded from the time of day.
RandomGenerator SeededFromClock();
// A generator with a fixed seed, so that a sequence can be repeated.
RandomGenerator SeededWith(uint32_t seed);

}  // namespace pelko::platform
