#pragma once
// The seeds and lengths of the seeded random tests, read from the environment so that a failure is
// replayed, and a long run made, by hand. Each test names the prefix of its variables (BRAKFELD_RANDOM
// for the mirrors' sequence and the screens' storm):
//   <prefix>_SEEDS       how many seeds (each test has its default)
//   <prefix>_FIRST_SEED  the first seed (default 1)
//   <prefix>_OPS         operations per seed (each test has its default)
//   <prefix>_TRACE       when set, the test prints each operation
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace support {

inline unsigned RandomSetting(const std::string& name, unsigned fallback) {
  const char* value = std::getenv(name.c_str());
  return value && *value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

inline bool RandomTrace(const std::string& prefix) { return std::getenv((prefix + "_TRACE").c_str()) != nullptr; }

// Runs each seed with its number of operations, and stops at the first seed that fails, printing
// the line that replays it alone.
inline void RunRandomSeeds(const char* test, const std::string& prefix, unsigned seeds, unsigned operations,
                           const std::function<void(unsigned seed, unsigned operations)>& run) {
  const unsigned first = RandomSetting(prefix + "_FIRST_SEED", 1);
  seeds = RandomSetting(prefix + "_SEEDS", seeds);
  operations = RandomSetting(prefix + "_OPS", operations);
  for (unsigned seed = first; seed < first + seeds; ++seed) {
    run(seed, operations);
    if (!testing::Test::HasFailure()) continue;
    std::printf("%s failed with seed %u (replay: %s_FIRST_SEED=%u %s_SEEDS=1 %s_TRACE=1)\n", test, seed, prefix.c_str(),
                seed, prefix.c_str(), prefix.c_str());
    return;
  }
}

}  // namespace support
