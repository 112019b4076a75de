#pragma once
// Where the engine's frames measure their budgets and its idle work its slices: the steady clock in
// the program; a test gives a clock it moves itself, so that what a budget lets through is decided
// by the test and not by the machine's speed.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class CSteadyClock {
 public:
  using TTime = std::chrono::steady_clock::time_point;

  virtual ~CSteadyClock() = default;
  virtual TTime Now() const { return std::chrono::steady_clock::now(); }
  // Waits on `changed`, `lock` held, until `done` holds or this clock reaches `deadline`; whether
  // `done` held.
  virtual bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, TTime deadline,
                         const std::function<bool()>& done) const {
    return changed.wait_until(lock, deadline, done);
  }

  // The program's clock.
  static const CSteadyClock& System();
};
