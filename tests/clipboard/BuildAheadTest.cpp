#include "clipboard/BuildAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "core/SteadyClock.h"
#include "tests/support/AppServices.h"

namespace {

// Builds that stand for the pastes of large copies: each appends a record, then goes on until it is
// stopped (looking at its stop as a copy's build does before each object it appends), or, when not
// `endless`, ends there. They count how many of them run at once.
class CLargeBuilds {
 public:
  struct TBuild {
    std::shared_ptr<CPrebuiltCommands> prebuilt;
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
  };

  std::shared_ptr<TBuild> Make(bool endless) {
    auto build = std::make_shared<TBuild>();
    TBuild* at = build.get();
    build->prebuilt = std::make_shared<CPrebuiltCommands>([this, at, endless](CCmdMacro& commands,
                                                                              const std::stop_token& stop) {
      const int now = ++m_running;
      m_most = std::max(m_most.load(), now);
      at->started = true;
      commands.Add(CCmdItem(rcp::PersManager, cmd::Add));
      if (endless) at->stopped = support::WaitFor([&] { return stop.stop_requested(); }, 60000);
      --m_running;
    });
    return build;
  }
  int Most() const { return m_most; }

 private:
  std::atomic<int> m_running{0};
  std::atomic<int> m_most{0};
};

// A clock that moves only when the test moves it, and tells when the builder waits on it: the test
// then knows that the builder has looked at the time and chosen to wait, until when, and moving the
// clock wakes it to look again. The clock outlives the builder.
class CSettleClock : public CSteadyClock {
 public:
  TTime Now() const override { return TTime(TTime::duration(m_now.load())); }
  bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, TTime deadline,
                 const std::function<bool()>& done) const override {
    m_changed = &changed;
    m_mutex = lock.mutex();
    m_deadline = deadline.time_since_epoch().count();
    changed.wait(lock, [&] { return done() || Now() >= deadline; });
    return done();
  }
  // Once the builder has waited on it, under the builder's lock, waking it.
  void Advance(std::chrono::nanoseconds step) {
    std::mutex* mutex = m_mutex.load();
    ASSERT_NE(mutex, nullptr) << "moved before the builder looked at it";
    std::lock_guard<std::mutex> guard(*mutex);
    m_now += step.count();
    m_changed.load()->notify_all();
  }
  // Until when the builder last chose to wait; none yet: the clock's start.
  TTime Deadline() const { return TTime(TTime::duration(m_deadline.load())); }

 private:
  std::atomic<TTime::rep> m_now{std::chrono::duration_cast<TTime::duration>(std::chrono::hours(1)).count()};
  mutable std::atomic<TTime::rep> m_deadline{m_now.load()};
  mutable std::atomic<std::condition_variable*> m_changed{nullptr};
  mutable std::atomic<std::mutex*> m_mutex{nullptr};
};

}  // namespace

// A copy is built once it has stayed a quarter of a second, and not before: one let go within its
// quarter second is never built, and the copy taken after it waits a quarter second of its own. The
// clock moves only when the test moves it, so what is built is decided by the time the copies stayed,
// not by the machine's speed.
TEST(BuildAheadTest, ACopyIsBuiltOnlyOnceItHasStayedAQuarterOfASecond) {
  using std::chrono::milliseconds;
  CSettleClock clock;
  CLargeBuilds builds;
  CBuildAhead ahead(clock);
  const auto first = builds.Make(false);
  const CSteadyClock::TTime first_given = clock.Now();
  ahead.Add(first->prebuilt);
  ASSERT_TRUE(support::WaitFor([&] { return clock.Deadline() != first_given || first->started; }));
  EXPECT_FALSE(first->started) << "built before it stayed";
  EXPECT_EQ(clock.Deadline(), first_given + CBuildAhead::c_settle);
  clock.Advance(milliseconds(200));

  // The next copy, a fifth of a second later (the first let go, as the screens copy).
  ahead.LetGo();
  const auto second = builds.Make(false);
  const CSteadyClock::TTime second_given = clock.Now();
  ahead.Add(second->prebuilt);
  ASSERT_TRUE(support::WaitFor([&] { return clock.Deadline() == second_given + CBuildAhead::c_settle || second->started; }));
  EXPECT_FALSE(second->started) << "built before it stayed";
  // The first copy's quarter second is over, and all but a millisecond of the second's.
  clock.Advance(milliseconds(50));
  clock.Advance(milliseconds(199));
  EXPECT_FALSE(second->started);
  EXPECT_FALSE(first->started);
  EXPECT_TRUE(first->prebuilt->Done()) << "let go before it was built";
  clock.Advance(milliseconds(1));
  EXPECT_TRUE(support::WaitFor([&] { return second->prebuilt->Ready(); }));
  EXPECT_FALSE(first->started);
  EXPECT_EQ(clock.Now(), second_given + CBuildAhead::c_settle);
}

// Large copies taken one after another, each once the build of the one before is under way, as the
// screens copy (the clipboard let go, then the copy added): at most one build runs at a time, each
// copy let go stops its build, and only the newest copy's paste is built and kept.
TEST(BuildAheadTest, CopiesInARowAreBuiltOneAtATimeAndEachOneLetGoStopsItsBuild) {
  CLargeBuilds builds;
  CBuildAhead ahead(std::chrono::milliseconds(0));
  std::vector<std::shared_ptr<CLargeBuilds::TBuild>> copies;
  for (int i = 0; i < 8; ++i) {
    ahead.LetGo();
    copies.push_back(builds.Make(i < 7));
    ahead.Add(copies.back()->prebuilt);
    ASSERT_TRUE(support::WaitFor([&] { return copies.back()->started.load(); })) << "copy " << i;
  }
  ASSERT_TRUE(support::WaitFor([&] { return ahead.Idle(); }));
  EXPECT_EQ(builds.Most(), 1);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(copies[i]->stopped) << "ended by its stop";
    EXPECT_TRUE(copies[i]->prebuilt->Done());
    EXPECT_FALSE(copies[i]->prebuilt->Ready());
  }
  EXPECT_TRUE(copies[7]->prebuilt->Ready());
  // Let go in turn, what it had ready goes.
  ahead.LetGo();
  EXPECT_FALSE(copies[7]->prebuilt->Ready());
  EXPECT_EQ(copies[7]->prebuilt->Take().GetCount(), 0u);
  EXPECT_TRUE(support::WaitFor([&] { return ahead.Idle(); }));
}

// A copy let go before the copies settled is never built: a run of copies costs only the build of
// the one that stays.
TEST(BuildAheadTest, ACopyLetGoBeforeTheCopiesSettleIsNeverBuilt) {
  CLargeBuilds builds;
  CBuildAhead ahead(std::chrono::hours(1));
  std::vector<std::shared_ptr<CLargeBuilds::TBuild>> copies;
  for (int i = 0; i < 8; ++i) {
    ahead.LetGo();
    copies.push_back(builds.Make(true));
    ahead.Add(copies.back()->prebuilt);
  }
  ahead.LetGo();
  for (const auto& copy : copies) {
    EXPECT_FALSE(copy->started);
    EXPECT_TRUE(copy->prebuilt->Done());
  }
}

// A copy let go while its build is stuck (a build that never looks at its stop, held by the test):
// letting go of it, taking the next copy and dropping the last copy's own hold on its build all
// return at once, on this thread, without the build having ended; the next build starts only once
// the stuck one has ended.
TEST(BuildAheadTest, NothingWaitsForTheBuildOfACopyLetGo) {
  std::atomic<bool> entered{false}, open{false}, stuck_ended{false}, timed_out{false}, beside{false};
  auto stuck = std::make_shared<CPrebuiltCommands>([&](CCmdMacro& commands, const std::stop_token&) {
    commands.Add(CCmdItem(rcp::PersManager, cmd::Add));
    entered = true;
    timed_out = !support::WaitFor([&] { return open.load(); }, 60000);
    stuck_ended = true;
  });
  auto next = std::make_shared<CPrebuiltCommands>([&](CCmdMacro& commands, const std::stop_token&) {
    beside = !stuck_ended;
    commands.Add(CCmdItem(rcp::PersManager, cmd::Add));
  });
  CBuildAhead ahead(std::chrono::milliseconds(0));
  ahead.Add(stuck);
  ASSERT_TRUE(support::WaitFor([&] { return entered.load(); }));
  ahead.LetGo();
  ahead.Add(next);
  stuck.reset();
  EXPECT_FALSE(next->Done()) << "one build at a time";
  // Reached only if nothing above waited for the stuck build, which waits for this.
  open = true;
  ASSERT_TRUE(support::WaitFor([&] { return next->Ready(); }));
  EXPECT_FALSE(timed_out) << "the stuck build was waited for";
  EXPECT_FALSE(beside) << "two builds at once";
}
