#pragma once
// What the benchmarks measure with: wall-clock milliseconds, a thread's processor time, medians,
// the resident size, and the two steps of a frame on the engine pump as both today's pump and an
// older commit's offer them
// (a benchmark built beside an older tree compares like with like). Each benchmark is a program of
// its own, so these are defined here once, inline.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

inline double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// This thread's processor time in milliseconds.
inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The process's resident size in MiB.
inline double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A frame's drain: an older pump tells the engine the frame is done only when asked not to before
// the paint.
template <typename P>
void Drain(P& pump) {
  if constexpr (requires { pump.Frame(false); })
    pump.Frame(false);
  else
    pump.Frame();
}

// After the frame's input, before its paint: a step the input sent handed over within the frame's
// budget, where the pump does that.
template <typename P>
void AfterInput(P& pump) {
  if constexpr (requires { pump.AfterInput(); }) pump.AfterInput();
}

// What the frame computes ahead after its paint, where the pump does it apart from the drain.
template <typename P>
void WarmUp(P& pump) {
  if constexpr (requires { pump.WarmUp(); }) pump.WarmUp();
}

// The engine told the frame is done, where it wants to know.
template <typename E>
void Done(E& engine) {
  if constexpr (requires { engine.OnFrameDone(); }) engine.OnFrameDone();
}
