#include "app/Schedular.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Date.h"
#include "core/Time.h"

namespace {

constexpr int64_t c_day_ms = 86400000;

// A clock that moves only when the test or a sleep moves it.
struct FakeTime {
  int64_t ms = 10 * 3600 * 1000;  // 10:00:00.000 on the first day
  int32_t oversleep = 0;
  std::vector<uint32_t> sleeps;
  std::vector<std::string> logs;

  TSchedularHooks Hooks() {
    TSchedularHooks hooks;
    hooks.fetch = [this](CClock& clock) {
      clock.SetDate(CDate(2024, 3, static_cast<unsigned char>(1 + ms / c_day_ms)));
      clock.SetTime(CTime(static_cast<double>(ms % c_day_ms) / 1000.0));
      return true;
    };
    hooks.sleep = [this](uint32_t sleep) {
      sleeps.push_back(sleep);
      ms += sleep + oversleep;
    };
    hooks.log = [this](const std::string& text) { logs.push_back(text); };
    return hooks;
  }
};

template <class Pacer>
void Frame(Pacer& pacer, FakeTime& time, int64_t work_ms) {
  pacer.Pre();
  time.ms += work_ms;
  pacer.Post();
}

TEST(Schedular, ShortFramesSleepTheRestAndOversleepIsPaidBack) {
  FakeTime time;
  CSchedular2 pacer(25, time.Hooks());
  EXPECT_FLOAT_EQ(pacer.GetDelta(), 0.04f);
  EXPECT_EQ(pacer.GetCore().GetSurplus(), 40);
  pacer.Pre();
  EXPECT_EQ(pacer.GetCore().GetSurplus(), 0);
  time.ms += 10;
  pacer.Post();
  for (int i = 0; i < 4; ++i) Frame(pacer, time, 10);
  EXPECT_EQ(time.sleeps, (std::vector<uint32_t>{30, 30, 30, 30, 30}));

  time.oversleep = 1;
  Frame(pacer, time, 10);  // sleeps 30, wakes 1 ms late
  time.oversleep = 0;
  pacer.Pre();
  EXPECT_EQ(pacer.GetCore().GetSurplus(), 1);
  time.ms += 10;
  pacer.Post();
  EXPECT_EQ(time.sleeps.back(), 29u);
  EXPECT_TRUE(time.logs.empty()) << "the user-interface pacer logs nothing";
}

TEST(Schedular, LateFramesBuildUpSurplus) {
  FakeTime time;
  CSchedular2 pacer(25, time.Hooks());
  Frame(pacer, time, 10);
  // A 60 ms frame: 20 ms late, no sleep.
  Frame(pacer, time, 60);
  EXPECT_EQ(pacer.GetCore().GetRemaining(), -20);
  EXPECT_EQ(pacer.GetCore().GetSurplus(), 20);
  EXPECT_EQ(time.sleeps.size(), 1u);
  // No sleep was asked for, so the next frame takes a whole period off the account.
  pacer.Pre();
  EXPECT_EQ(pacer.GetCore().GetSurplus(), -20);

  // A surplus of 50 swallows a 10 ms frame's rest of 30.
  FakeTime late;
  CSchedular2 behind(25, late.Hooks());
  late.oversleep = 50;
  Frame(behind, late, 10);
  late.oversleep = 0;
  behind.Pre();
  EXPECT_EQ(behind.GetCore().GetSurplus(), 50);
  late.ms += 10;
  behind.Post();
  EXPECT_EQ(behind.GetCore().GetSurplus(), 20);
  EXPECT_EQ(behind.GetCore().GetSlept(), 0);
  EXPECT_EQ(late.sleeps.size(), 1u);
}

TEST(Schedular, LongSleepIsCutAndLogged) {
  FakeTime time;
  CSchedular pacer(4, time.Hooks());  // 250 ms period
  ASSERT_FALSE(time.logs.empty());
  EXPECT_EQ(time.logs[0], "Schedular set to 4 Hz");
  Frame(pacer, time, 0);
  EXPECT_EQ(time.logs.back(), "EMERGENCY, delay = 250 Ms");
  EXPECT_EQ(time.sleeps, (std::vector<uint32_t>{100}));
  EXPECT_EQ(pacer.GetCore().GetSlept(), 250);
  // The 150 ms not slept are booked against the next frames, which then sleep longer.
  pacer.Pre();
  EXPECT_EQ(pacer.GetCore().GetSurplus(), -150);

  // A stall of 6 s leaves an account above 5000 ms, which is dropped.
  FakeTime stalled;
  CSchedular engine(40, stalled.Hooks());
  EXPECT_FLOAT_EQ(engine.GetDelta(), 0.025f);
  Frame(engine, stalled, 6000);
  EXPECT_EQ(engine.GetCore().GetSurplus(), 0);
  EXPECT_EQ(stalled.logs.back(), "Surplus reset to 0 miliseconds");
}

TEST(Schedular, AfterAWaitOutsideThePacerTheNextFramesRunAtTheRate) {
  FakeTime time;
  CSchedular pacer(40, time.Hooks());
  for (int i = 0; i < 25; ++i) Frame(pacer, time, 5);
  const float rate = pacer.GetCore().GetAverageRate();
  ASSERT_NEAR(rate, 40.0, 0.01);
  time.ms += 60000;  // a minute of rest between ticks
  pacer.GetCore().Resume();
  time.sleeps.clear();
  time.logs.clear();
  for (int i = 0; i < 3; ++i) Frame(pacer, time, 5);
  // Neither a catch-up run of frames without sleep nor an account to reset.
  EXPECT_EQ(time.sleeps, (std::vector<uint32_t>{20, 20, 20}));
  EXPECT_EQ(pacer.GetCore().GetSurplus(), 0);
  EXPECT_TRUE(time.logs.empty());
  EXPECT_NEAR(pacer.GetCore().GetAverageRate(), 40.0, 0.01) << "the rest is no frame of the average";

  // Without Resume the same minute is a stall: the account is dropped and logged.
  time.ms += 60000;
  Frame(pacer, time, 5);
  EXPECT_EQ(time.logs.back(), "Surplus reset to 0 miliseconds");
}

TEST(Schedular, AverageOfTheLastTwentyFrames) {
  FakeTime time;
  std::vector<std::string> logs;
  {
    CSchedular pacer(25, time.Hooks());
    // The first frame has none before it to be timed from (not midnight): it counts nothing.
    Frame(pacer, time, 10);
    EXPECT_EQ(pacer.GetCore().GetAverageRate(), 0.0f);
    // Every frame after it is 40 ms from the one before.
    for (int i = 0; i < 20; ++i) Frame(pacer, time, 10);
    EXPECT_NEAR(pacer.GetCore().GetAverageRate(), 25.0, 0.01);
    time.logs.clear();
  }
  ASSERT_EQ(time.logs.size(), 1u);
  const std::string prefix = "Schedular average was ";
  ASSERT_EQ(time.logs[0].rfind(prefix, 0), 0u) << time.logs[0];
  EXPECT_NEAR(std::stod(time.logs[0].substr(prefix.size())), 25.0, 0.01);
  EXPECT_EQ(time.logs[0].substr(time.logs[0].size() - 3), " Hz");
}

// An engine that rests between short runs of ticks: its closing line gives the rate its ticks ran
// at, whatever the time of day it started at, the rests in between, or midnight passing.
TEST(Schedular, TheClosingAverageCountsOnlyTicksThatRanAtTheRate) {
  struct Case {
    const char* name;
    int64_t start_ms;
  } cases[] = {{"started at 10:00", 10 * 3600 * 1000}, {"running across midnight", c_day_ms - 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTime time;
    time.ms = c.start_ms;
    {
      CSchedular pacer(40, time.Hooks());
      for (int run = 0; run < 4; ++run) {
        for (int tick = 0; tick < 3; ++tick) Frame(pacer, time, 5);
        time.ms += 3600 * 1000;  // an hour's rest, as an idle engine takes
        pacer.GetCore().Resume();
      }
      EXPECT_NEAR(pacer.GetCore().GetAverageRate(), 40.0, 0.01);
      time.logs.clear();
    }
    ASSERT_EQ(time.logs.size(), 1u);
    const std::string prefix = "Schedular average was ";
    ASSERT_EQ(time.logs[0].rfind(prefix, 0), 0u) << time.logs[0];
    EXPECT_NEAR(std::stod(time.logs[0].substr(prefix.size())), 40.0, 0.01) << time.logs[0];
  }
}

TEST(Schedular, FrameAcrossMidnightIsTimedByDateAndTime) {
  FakeTime time;
  time.ms = c_day_ms - 5;  // 23:59:59.995
  CSchedular2 pacer(25, time.Hooks());
  Frame(pacer, time, 10);  // ends 00:00:00.005 on the next day
  EXPECT_EQ(time.sleeps, (std::vector<uint32_t>{30}));
  Frame(pacer, time, 10);
  EXPECT_EQ(time.sleeps, (std::vector<uint32_t>{30, 30}));
}

TEST(Schedular, WithoutAProgramClockNothingHappens) {
  CApp::SetClock(nullptr);
  std::vector<uint32_t> sleeps;
  TSchedularHooks hooks;
  hooks.sleep = [&](uint32_t ms) { sleeps.push_back(ms); };
  hooks.log = [](const std::string&) {};
  CSchedular engine(40, hooks);
  CSchedular2 ui(25, hooks);
  for (int i = 0; i < 3; ++i) {
    engine.Pre();
    engine.Post();
    ui.Pre();
    ui.Post();
  }
  EXPECT_TRUE(sleeps.empty());
  EXPECT_EQ(engine.GetCore().GetSurplus(), 25);
  EXPECT_EQ(ui.GetCore().GetSurplus(), 40);
}

TEST(Schedular, RatesAreWrittenShortest) {
  EXPECT_EQ(FormatRate(40), "40");
  EXPECT_EQ(FormatRate(12.5f), "12.5");
  EXPECT_EQ(FormatRate(1.0f / 3.0f), "0.333333343");
  EXPECT_EQ(FormatRate(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(FormatRate(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(FormatRate(std::numeric_limits<float>::quiet_NaN()), "nan");
}

}  // namespace
