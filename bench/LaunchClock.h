#pragma once
// The milliseconds since the launcher spawned this program (BENCH_T0_NS, CLOCK_MONOTONIC); -1 when
// not started by it.
#include <cstdlib>
#include <ctime>

inline double MillisecondsSinceLaunch() {
  const char* t0 = std::getenv("BENCH_T0_NS");
  if (!t0) return -1.0;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
  return static_cast<double>(ns - std::atoll(t0)) / 1e6;
}
