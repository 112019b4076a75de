#include "app/Context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/LanguageManager.h"
#include "app/Logger.h"
#include "core/Date.h"
#include "tests/support/AppServices.h"
#include "tests/support/TempDir.h"

namespace {

CClock* ClockOn(unsigned short year) {
  auto* clock = new CClock();
  clock->SetDate(CDate(year, 1, 2));
  return clock;
}

unsigned short ClockYear() {
  CDate date;
  return CApp::GetClockDate(date) ? date.GetYear() : 0;
}

TEST(ContextTest, WithoutAContextTheCallsAnswerTheProgramsDefaultsAndDropChanges) {
  ASSERT_FALSE(CContext::Any());
  EXPECT_EQ(CApp::GetHertzEngine(), g_hertz_engine);
  EXPECT_EQ(CApp::GetHertzUi(), g_hertz_ui);
  EXPECT_EQ(CApp::GetFramesPerSecond(), CContext::c_frames_per_second);
  EXPECT_EQ(CApp::GetOperatingSystem(), OS_NONE);
  EXPECT_EQ(CApp::GetApplication(), APP_UNKNOWN);
  EXPECT_EQ(CApp::GetLogger(), nullptr);
  EXPECT_EQ(CApp::Translate("Cancel", true), "Cancel");
  CApp::SetClock(ClockOn(2020));  // nowhere to go: deleted, not kept
  EXPECT_FALSE(CApp::HasClock());
  EXPECT_FALSE(CContext::Write(&CContext::monitor_width, 1280u));
  EXPECT_EQ(CApp::GetMonitorWidth(), 0u);
}

// Contexts stacked as a test stacks them: an application's inside the test's own, and a smaller one
// giving a single value; each value from the latest living one that gives it, in any order of ends.
TEST(ContextTest, EachValueComesFromTheLatestLivingContextThatGivesIt) {
  auto outer = std::make_unique<CContext>();
  outer->hertz_engine.Give(400u);
  outer->version.Give(CVersion(1, 4, 34));
  CApp::SetClock(ClockOn(2021));  // nobody gives a clock: the latest context takes it
  auto inner = std::make_unique<CContext>();
  inner->version.Give(CVersion(1, 4, 35));
  EXPECT_EQ(CApp::GetVersion().GetString(), CVersion(1, 4, 35).GetString());
  EXPECT_EQ(CApp::GetHertzEngine(), 400u);  // not given by the inner one
  CApp::SetClock(ClockOn(2022));            // replaced where it is given
  EXPECT_EQ(ClockYear(), 2022);
  CContext::Write(&CContext::monitor_width, 800u);  // nobody gives it: the inner one now does

  outer.reset();  // the older one ends first
  EXPECT_EQ(CApp::GetHertzEngine(), g_hertz_engine);
  EXPECT_FALSE(CApp::HasClock());
  EXPECT_EQ(CApp::GetVersion().GetString(), CVersion(1, 4, 35).GetString());
  EXPECT_EQ(CApp::GetMonitorWidth(), 800u);
  inner->version.Withdraw();
  EXPECT_EQ(CApp::GetVersion().GetString(), CVersion().GetString());
  inner.reset();
  EXPECT_EQ(CApp::GetMonitorWidth(), 0u);
  EXPECT_FALSE(CContext::Any());
}

// Two applications, one after the other in one process, each on a home of its own: nothing the first
// gave or changed reaches the second, and nothing of either is left once it ends.
TEST(ContextTest, NothingAnApplicationGaveOutlivesIt) {
  std::filesystem::path first_log;
  {
    support::AppServices app;
    ASSERT_NE(CApp::GetLogger(), nullptr);
    first_log = CApp::GetLogger()->GetFolder();
    CContext::Write(&CContext::ip_addresses, std::vector<CIpAddress>{CIpAddress(10, 0, 0, 1)});
    CApp::SetClock(ClockOn(2023));
    ASSERT_EQ(CApp::GetCountIpAddress(), 1u);
  }
  EXPECT_FALSE(CContext::Any());
  EXPECT_EQ(CApp::GetLogger(), nullptr);
  EXPECT_EQ(CApp::GetPlatform(), nullptr);
  EXPECT_EQ(CApp::GetCountIpAddress(), 0u);
  EXPECT_FALSE(CApp::HasClock());
  EXPECT_TRUE(CApp::GetPathApplicationData().empty());
  {
    support::AppServices app;
    ASSERT_NE(CApp::GetLogger(), nullptr);
    EXPECT_NE(CApp::GetLogger()->GetFolder(), first_log);
    EXPECT_EQ(CApp::GetCountIpAddress(), 0u);
    EXPECT_NE(ClockYear(), 2023);  // its own clock, on today's date
    EXPECT_EQ(CApp::GetApplication(), APP_BRAKFELD);
  }
  EXPECT_EQ(CApp::GetApplication(), APP_UNKNOWN);
}

// An application inside a test's context that gives the edition writes its own, not the test's.
TEST(ContextTest, AnApplicationChangesOnlyWhatItGivesItself) {
  CContext outer;
  outer.application.Give(APP_UNKNOWN);
  {
    support::AppServices app;
    EXPECT_EQ(CApp::GetApplication(), APP_BRAKFELD);
  }
  EXPECT_EQ(CApp::GetApplication(), APP_UNKNOWN);
}

// The engine's thread logs, reads the clock and its rate while the main thread makes and ends
// contexts that give them (the thread sanitizer build checks the locking).
TEST(ContextTest, AnotherThreadReadsWhileContextsComeAndGo) {
  support::TempDir folder("contextlog");
  CLogger logger(2, folder.Path());
  CContext base;
  base.logger.Give(&logger);
  std::atomic<bool> stop{false};
  std::atomic<unsigned> reads{0};
  std::thread reader([&] {
    while (!stop.load()) {
      CApp::Log("Reader", "tick", 3);  // above the logger's level: kept out of the file
      CDate date;
      CApp::GetClockDate(date);
      if (CApp::GetHertzEngine() != 0) ++reads;
    }
  });
  for (int i = 0; i < 300; ++i) {
    CContext context;
    context.hertz_engine.Give(400u + static_cast<uint32_t>(i));
    CApp::SetClock(ClockOn(2000));
  }
  while (reads.load() < 100) std::this_thread::yield();
  stop = true;
  reader.join();
  EXPECT_EQ(CApp::GetHertzEngine(), g_hertz_engine);
}

}  // namespace
