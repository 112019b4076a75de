#pragma once
// The seeds and lengths of the seeded random tests, read from the environment so that a failure is
// replayed, and a long run made, by hand:
//   BRAKFELD_RANDOM_SEEDS       how many seeds (each test has its default)
//   BRAKFELD_RANDOM_FIRST_SEED  the first seed (default 1)
//   BRAKFELD_RANDOM_OPS         operations per seed (each test has its default)
//   BRAKFELD_RANDOM_TRACE       when set, the tests print each operation
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace support {

inline unsigned RandomSetting(const char* name, unsigned fallback) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

inline bool RandomTrace() { return std::getenv("BRAKFELD_RANDOM_TRACE") != nullptr; }

// Runs each seed with its number of operations, and stops at the first seed that fails, printing
// the line that replays it alone.
inline void RunRandomSeeds(const char* test, unsigned seeds, unsigned operations,
                           const std::function<void(unsigned seed, unsigned operations)>& run) {
  const unsigned first = RandomSetting("BRAKFELD_RANDOM_FIRST_SEED", 1);
  seeds = RandomSetting("BRAKFELD_RANDOM_SEEDS", seeds);
  operations = RandomSetting("BRAKFELD_RANDOM_OPS", operations);
  for (unsigned seed = first; seed < first + seeds; ++seed) {
    run(seed, operations);
    if (!testing::Test::HasFailure()) continue;
    std::printf("%s failed with seed %u (replay: BRAKFELD_RANDOM_FIRST_SEED=%u BRAKFELD_RANDOM_SEEDS=1)\n", test, seed,
                seed);
    return;
  }
}

}  // namespace support
