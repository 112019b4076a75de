/*
 * Exercises CLogger against real files in a temporary folder, with the program clock pinned so
 * that stamps and file names can be predicted. Constructing a logger picks a free file name,
 * writes an "Open" line and clears out old text files; Add then filters by level, and destruction
 * writes "Close". Tests that check the closing line therefore end the logger's scope before
 * reading the file. Time passes for the logger only through OnClock, so an hour is simulated by
 * passing seconds.
 */
#include "app/Logger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Context.h"
#include "core/Date.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Sets a file's modification time to noon UTC of the given day.
void SetFileDay(const fs::path& path, int year, int month, int day) {
  std::tm tm {};
  // The tm fields count years from 1900 and months from 0: January 16, 2024 becomes 124, 0, 16.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  // timegm reads the fields as UTC, where mktime would shift them by the machine's time zone.
  const time_t when = timegm(&tm);
  utimbuf times {when, when};
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// A log folder of its own and the program clock fixed at a chosen day and time.
class LoggerTest : public testing::Test {
 protected:
  void SetUp() override { SetClock(2024, 3, 20); }

  // Replaces the program clock. The time is always 09:05:03, the stamp on every expected line; the
  // date gives the file name its first eight digits. Call it before constructing a logger that
  // should start on that day.
  static void SetClock(unsigned short year, unsigned char month, unsigned char day) {
    auto* clock = new CClock();
    clock->SetDate(CDate(year, month, day));
    clock->SetTime(CTime(9, 5, 3));
    CApp::SetClock(clock);
  }

  // Only builds the path. The folder is left for the logger to create, unless a test puts
  // something there first.
  fs::path Logs() const { return m_dir.Path() / "Logs"; }

  // Gives the clock for the test's lifetime.
  CContext m_context;
  support::TempDir m_dir{"logger"};
};

}  // namespace

TEST_F(LoggerTest, WritesStampedLinesOfEntriesUpToItsLevel) {
  {
    CLogger logger(2, Logs());
    EXPECT_TRUE(fs::is_directory(Logs()));
    EXPECT_EQ(logger.GetFilename(), "20240320001.txt");
    logger.Add("Proxy", "one", 1);
    logger.Add("Proxy", "two", 2);
    // Level 3 is above the logger's 2, so this entry is dropped. With "Open", the other three make
    // the four lines counted below.
    logger.Add("Proxy", "dropped", 3);
    logger.Add("Odd", "bytes \xC3\xA4 kept", 0);
    // Every entry is in the file as soon as it is logged: a crash or a kill loses none.
    EXPECT_EQ(support::ReadLines(Logs() / "20240320001.txt").size(), 4u);
    EXPECT_FALSE(logger.IsDirty());
  }
  EXPECT_EQ(support::ReadLines(Logs() / "20240320001.txt"),
            (std::vector<std::string>{"[09:05:03] [Logger] Open", "[09:05:03] [Proxy] one", "[09:05:03] [Proxy] two",
                                      "[09:05:03] [Odd] bytes \xC3\xA4 kept", "[09:05:03] [Logger] Close"}));
  EXPECT_EQ(support::FileNames(Logs()), std::vector<std::string>{"20240320001.txt"});  // no temporary file left
}

TEST_F(LoggerTest, The4097thEntryStartsANewFile) {
  {
    CLogger logger(2, Logs());
    // 4095 entries plus "Open" make 4096, the most the first file holds without a roll-over.
    for (int i = 1; i < 4096; ++i) logger.Add("Test", "entry " + std::to_string(i), 1);
    EXPECT_EQ(logger.GetCountEntries(), 4096u);
    EXPECT_EQ(logger.GetFilename(), "20240320001.txt");
    // The entry that crosses the limit still goes to the old file. The new file then starts with
    // its continuation line, which is why the count is 1 and not 0.
    logger.Add("Test", "the last one", 1);
    EXPECT_EQ(logger.GetFilename(), "20240320002.txt");
    EXPECT_EQ(logger.GetCountEntries(), 1u);
    logger.Add("Test", "after", 1);
  }
  const auto first = support::ReadLines(Logs() / "20240320001.txt");
  ASSERT_EQ(first.size(), 4097u);
  EXPECT_EQ(first.front(), "[09:05:03] [Logger] Open");
  EXPECT_EQ(first.back(), "[09:05:03] [Test] the last one");
  EXPECT_EQ(support::ReadLines(Logs() / "20240320002.txt"),
            (std::vector<std::string>{"[09:05:03] [Logger] Logging continued in new file", "[09:05:03] [Test] after",
                                      "[09:05:03] [Logger] Close"}));
}

TEST_F(LoggerTest, RunningNumbersSkipTakenNamesIgnoringCase) {
  support::TempDir dir("numbers");
  const fs::path logs = dir.Path() / "Logs";
  fs::create_directories(logs);
  // The upper-case extension still takes number 001, while the file of the day before takes no
  // number from today.
  std::ofstream(logs / "20240320001.TXT") << "x";
  std::ofstream(logs / "20240319002.txt") << "other day";
  {
    CLogger logger(2, logs);
    EXPECT_EQ(logger.GetFilename(), "20240320002.txt");
  }
  // The logger above left 002 behind, so filling 003 to 999 uses up all three-digit numbers. The
  // next name simply grows a digit.
  for (int n = 3; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "20240320%03d.txt", n);
    std::ofstream(logs / name) << "x";
  }
  CLogger logger(2, logs);
  EXPECT_EQ(logger.GetFilename(), "202403201000.txt");
}

TEST(Logger, WithoutAClockUsesTheFixedDateAndMidnight) {
  CApp::SetClock(nullptr);
  support::TempDir dir("noclock");
  std::ofstream(dir.Path() / "old.txt") << "x";
  // Far beyond 14 days old, so a clean-up would remove it if one ran.
  SetFileDay(dir.Path() / "old.txt", 2001, 1, 1);
  { CLogger logger(2, dir.Path()); }
  EXPECT_EQ(support::ReadLines(dir.Path() / "20071227001.txt"),
            (std::vector<std::string>{"[00:00:00] [Logger] Open", "[00:00:00] [Logger] Close"}));
  EXPECT_TRUE(fs::exists(dir.Path() / "old.txt"));  // no clock, no clean-up
}

TEST_F(LoggerTest, CleanUpRemovesOnlyTextFilesMoreThan14DaysOld) {
  // February 1 counts as 30 + 1 = 31, so January 17 is 14 days back and stays, though the calendar
  // says 15. January 16 gives 15 and goes.
  SetClock(2024, 2, 1);
  fs::create_directories(Logs());
  struct Case {
    const char* name;
    int year, month, day;
    bool kept;
  };
  // Day numbers use 30-day months: January 31 counts as February 1.
  const Case cases[] = {
      {"a.txt", 2024, 1, 18, true},       // 13 days
      {"b.txt", 2024, 1, 17, true},       // 14 days
      {"c.txt", 2024, 1, 16, false},      // 15 days
      {"d.TXT", 2023, 6, 1, false},       // any case of the extension
      {"notes.txt", 2020, 1, 1, false},   // any name
      {"e.txt", 2024, 1, 31, true},       // 0 days by the rough count
      {"future.txt", 2024, 5, 1, true},   // dated after today
      {"keep.log", 2020, 1, 1, true},     // other extensions are never touched
      {"txt", 2020, 1, 1, true},          // no extension
  };
  for (const auto& c : cases) {
    std::ofstream(Logs() / c.name) << "x";
    SetFileDay(Logs() / c.name, c.year, c.month, c.day);
  }
  fs::create_directories(Logs() / "old.txt");
  // The files must be in place and dated by now, because construction itself runs the clean-up.
  CLogger logger(2, Logs());
  for (const auto& c : cases) EXPECT_EQ(fs::exists(Logs() / c.name), c.kept) << c.name;
  EXPECT_TRUE(fs::is_directory(Logs() / "old.txt"));
}

TEST_F(LoggerTest, HourlyTickCleansUp) {
  CLogger logger(2, Logs());
  auto plant = [this] {
    std::ofstream(Logs() / "stale.txt") << "x";
    SetFileDay(Logs() / "stale.txt", 2024, 1, 1);
  };
  // Planted after construction, whose own clean-up would otherwise have removed the file already.
  plant();
  logger.OnClock(3599.0f);
  logger.OnClock(1.0f);  // the total reaches 3600 here; the work comes on the next tick
  EXPECT_TRUE(fs::exists(Logs() / "stale.txt"));
  logger.OnClock(0.04f);
  EXPECT_FALSE(fs::exists(Logs() / "stale.txt"));
  // The count restarted without the seconds of that tick.
  plant();
  // Had the 0.04 of the clean-up tick been counted, the total would now be 3600.02 and the next
  // tick would delete the file too early.
  logger.OnClock(3599.98f);
  logger.OnClock(0.04f);
  EXPECT_TRUE(fs::exists(Logs() / "stale.txt"));
  logger.OnClock(0.04f);
  EXPECT_FALSE(fs::exists(Logs() / "stale.txt"));
}

TEST_F(LoggerTest, TwoLoggersStartingTogetherWriteTwoFiles) {
  // Two programs on one data folder: neither may write into the other's file.
  CLogger first(2, Logs());
  CLogger second(2, Logs());
  EXPECT_NE(first.GetFilename(), second.GetFilename());
  first.Add("First", "mine", 1);
  second.Add("Second", "mine", 1);
  // Both loggers are still alive, so neither file has a "Close" line yet.
  EXPECT_EQ(support::ReadLines(Logs() / first.GetFilename()),
            (std::vector<std::string>{"[09:05:03] [Logger] Open", "[09:05:03] [First] mine"}));
  EXPECT_EQ(support::ReadLines(Logs() / second.GetFilename()),
            (std::vector<std::string>{"[09:05:03] [Logger] Open", "[09:05:03] [Second] mine"}));
}

TEST_F(LoggerTest, FailedSaveKeepsTheEntriesUnsaved) {
  // A plain file under the folder's name makes creating the folder fail.
  std::ofstream(Logs()) << "a file where the folder belongs";
  testing::internal::CaptureStdout();
  CLogger logger(2, Logs());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not create \"Logs\" directory\n"), std::string::npos);
  logger.Add("Test", "precious", 1);
  EXPECT_FALSE(logger.Save());
  EXPECT_TRUE(logger.IsDirty());
  // Once the folder can be written, the hourly tick writes everything kept so far.
  fs::remove(Logs());
  fs::create_directory(Logs());
  // This tick only brings the total to 3600; the next one does the saving.
  logger.OnClock(3600.0f);
  logger.OnClock(0.04f);
  EXPECT_FALSE(logger.IsDirty());
  const auto lines = support::ReadLines(Logs() / logger.GetFilename());
  // Stops the test before the indexing below could read past the end.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[09:05:03] [Logger] Open");
  EXPECT_EQ(lines[1], "[09:05:03] [Test] precious");
}

TEST_F(LoggerTest, MemoryOnlyWithoutAFolder) {
  CLogger logger(2, fs::path());
  logger.Add("Test", "kept in memory", 1);
  EXPECT_FALSE(logger.Save());
  EXPECT_TRUE(logger.IsDirty());
  EXPECT_EQ(logger.GetCountEntries(), 2u);  // "Open" and the entry
  // An empty folder joined with a file name would give a relative path, so the current directory
  // is checked for strays.
  EXPECT_FALSE(fs::exists(fs::current_path() / "Logs"));
  EXPECT_FALSE(fs::exists(fs::current_path() / logger.GetFilename()));
}

TEST_F(LoggerTest, SetLevelLogsThroughTheNewLevel) {
  CLogger logger(2, Logs());
  // The change to 0 leaves no line in the file, while the later change to 1 does: the message is
  // tested against the level just set.
  logger.SetLevel(0);
  EXPECT_EQ(logger.GetLevel(), 0);
  logger.Add("Test", "level one", 1);
  logger.SetLevel(1);
  logger.Close();
  EXPECT_EQ(logger.GetCountEntries(), 0u);
  EXPECT_EQ(support::ReadLines(Logs() / logger.GetFilename()),
            (std::vector<std::string>{"[09:05:03] [Logger] Open", "[09:05:03] [Logger] Log level set to 1"}));
}

TEST_F(LoggerTest, ManyThreadsAcrossARollOver) {
  constexpr int c_threads = 4;
  constexpr int c_per_thread = 1500;
  {
    CLogger logger(2, Logs());
    std::vector<std::thread> threads;
    for (int t = 0; t < c_threads; ++t) {
      // t is captured by value because the loop changes it while the threads run.
      threads.emplace_back([&logger, t] {
        for (int i = 0; i < c_per_thread; ++i) logger.Add("T" + std::to_string(t), std::to_string(i), 1);
      });
    }
    // The threads hold a reference to the logger, so they must end before its scope does.
    for (auto& thread : threads) thread.join();
  }
  // Open + 6000 entries + the continuation line + Close, split over two files.
  const auto first = support::ReadLines(Logs() / "20240320001.txt");
  // The total is 6003 lines: 4097 in the first file leave 1906 here, made of the continuation
  // line, 1904 entries and "Close".
  const auto second = support::ReadLines(Logs() / "20240320002.txt");
  EXPECT_EQ(first.size(), 4097u);
  EXPECT_EQ(first.size() + second.size(), 1u + c_threads * c_per_thread + 1u + 1u);
  EXPECT_EQ(second.front(), "[09:05:03] [Logger] Logging continued in new file");
}
