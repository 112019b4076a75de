// Memory freed in holes all over the heap a frame allocates from, given back while the frames go
// on, headless on the engine pump (the real engine thread; this thread drains at the program's pace
// of one frame per 40 ms and allocates past its thread cache as painting does): about 100 MiB freed
// in holes (tests/support/HeapHoles.h); then, for 5 s, the longest frame and the frames over 40 ms,
// and the time until the resident size is back within 10 MiB of the figure before the fill. (A trim
// of such a heap, as glibc's malloc_trim makes on another thread, held every allocation of the
// frame's thread that its cache could not serve for as long as it walked the heap: about 0.7 s.)
// Medians of several rounds, each on a fresh engine.
//
//   cmake -S . -B build -DBRAKFELD_BENCH=ON && cmake --build build --target bench_fragmented_heap
//   build/bench_fragmented_heap [ROUNDS]   (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/Measure.h"
#include "tests/support/EnginePump.h"
#include "tests/support/HeapHoles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto c_period = std::chrono::milliseconds(40);
constexpr auto c_watch = std::chrono::seconds(5);

struct TRound {
  double before_mib = 0, filled_mib = 0, after_mib = 0, longest_ms = 0, over = 0, within_ms = -1;
};

bool Round(TRound& round) {
  support::EnginePump pump;
  pump.LayEmpty("Personalities");
  if (!pump.Start() || !pump.Settle()) {
    std::printf("the engine did not start and settle\n");
    return false;
  }
  round.before_mib = ResidentMiB();
  support::HeapHoles heap;
  heap.Fill();
  round.filled_mib = ResidentMiB();
  heap.Punch();
  const auto start = Clock::now();
  auto next = start;
  while (Clock::now() - start < c_watch) {
    std::this_thread::sleep_until(next);
    next += c_period;
    const auto begin = Clock::now();
    pump.Frame();
    std::vector<std::unique_ptr<char[]>> painted;
    for (int k = 0; k < 8; ++k) painted.emplace_back(new char[std::size_t{2048} << (k % 4)]);
    const double took = Milliseconds(Clock::now() - begin);
    round.longest_ms = std::max(round.longest_ms, took);
    if (took > 40.0) ++round.over;
    round.after_mib = ResidentMiB();
    if (round.within_ms < 0 && round.after_mib < round.before_mib + 10.0)
      round.within_ms = Milliseconds(Clock::now() - start);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<TRound> all(static_cast<std::size_t>(rounds));
  for (TRound& round : all)
    if (!Round(round)) return 1;
  auto median = [&](double TRound::*field) {
    std::vector<double> values;
    for (const TRound& round : all) values.push_back(round.*field);
    return Median(values);
  };
  double most = 0;
  for (const TRound& round : all) most = std::max(most, round.longest_ms);
  std::printf(
      "medians of %d rounds: resident %.1f MiB before, %.1f MiB filled, %.1f MiB after 5 s, back within 10 MiB after "
      "%.0f ms (-1: not within 5 s); longest frame %.1f ms (the most of any round %.1f), %.0f over 40 ms\n",
      rounds, median(&TRound::before_mib), median(&TRound::filled_mib), median(&TRound::after_mib),
      median(&TRound::within_ms), median(&TRound::longest_ms), most, median(&TRound::over));
  return 0;
}
