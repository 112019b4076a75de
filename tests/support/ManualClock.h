#pragma once
// A clock that moves only when the test moves it, for the engine's frames and idle work: a frame's
// drain budget then runs out exactly when the test says, whatever the machine's speed.
//
//   support::ManualClock clock;                   // stands still from here
//   CEngine engine(1, argv, clock);               // the clock outlives the engine
//   clock.Advance(std::chrono::milliseconds(30)); // e.g. inside a proxy root that "takes 30 ms"
//
// A wait until a deadline on it lasts until what it waits for holds, or until the clock has been
// moved past the deadline: as frames run on the test's thread, which moves the clock only between
// them, a frame waits for the answers it waits for however long they take. A limit far beyond any
// need (c_wait_limit of real time) ends a wait for an answer that never comes, as at the deadline.
// With LetWaitsPass, a wait whose condition does not hold when it begins moves the clock to its
// deadline instead, as when what it waits for is held back (support::EngineHold). Header-only.
#include <atomic>
#include <chrono>

#include "core/SteadyClock.h"

namespace support {

class ManualClock : public CSteadyClock {
 public:
  static constexpr std::chrono::seconds c_wait_limit{60};

  TTime Now() const override { return TTime(TTime::duration(m_now.load())); }
  void Advance(std::chrono::nanoseconds step) { m_now += step.count(); }
  void LetWaitsPass(bool pass) { m_waits_pass = pass; }

  bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, TTime deadline,
                 const std::function<bool()>& done) const override {
    if (m_waits_pass) {
      if (done()) return true;
      if (Now() < deadline) m_now = deadline.time_since_epoch().count();
      return false;
    }
    return changed.wait_for(lock, c_wait_limit, [&] { return done() || Now() >= deadline; }) && done();
  }

 private:
  std::atomic<bool> m_waits_pass{false};
  // Any start will do; nothing takes it for the time of day.
  mutable std::atomic<TTime::rep> m_now{std::chrono::duration_cast<TTime::duration>(std::chrono::hours(1)).count()};
};

}  // namespace support
