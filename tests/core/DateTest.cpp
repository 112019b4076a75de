/*
 * Checks calendar dates, dates joined with a time, and the clock that measures milliseconds
 * between two readings. A date may leave its year, month or day open, stored as 2006, 0 and 0 and
 * written as X's, so many cases are about how open, capped and impossible values differ. The
 * readers each treat bad input in their own way, and the tables keep those differences apart. The
 * last tests read the system clock and so allow some slack.
 */
#include "core/Date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "tests/support/TempDir.h"
#include "tests/support/TimeHelpers.h"

namespace {

// Fields stored as given, without the caps of the readers.
CDate Make(TYear y, unsigned m, unsigned d) {
  // The year goes through the constructor because SetYear would raise anything before 2006 to
  // 2006, and the tests need years such as 1970.
  CDate date(static_cast<unsigned short>(y), 1, 1);
  date.SetMonth(static_cast<TMonth>(m));
  date.SetDay(d);
  return date;
}

using support::MakeTime;

}  // namespace

// Years from 1400 to 9999 count as valid. Within them the full leap rule holds: 2000 has a 29
// February, 2100 does not.
TEST(Date, GregorianValidityKeepsTheStoredRange) {
  struct Case {
    int64_t y;
    uint32_t m, d;
    bool valid;
  } cases[] = {
      {1399, 12, 31, false}, {1400, 1, 1, true},   {9999, 12, 31, true}, {10000, 1, 1, false},
      {0, 1, 1, false},      {2016, 2, 29, true},  {2015, 2, 29, false}, {2000, 2, 29, true},
      {2100, 2, 29, false},  {2015, 4, 31, false}, {2015, 4, 30, true},  {2015, 0, 1, false},
      {2015, 1, 0, false},   {2015, 13, 1, false}, {2015, 12, 32, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsGregorianDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

// Load caps instead of refusing: month 13 becomes 12 and day 40 becomes 31. Years before 2007 turn
// into the open year. In "-5-01-01" the year part is empty, so 5 is read as the month.
TEST(Date, SaveAndLoad) {
  EXPECT_EQ(CDate().Save(), "2007-01-01");
  struct Case {
    std::string text;
    std::string saved;
  } cases[] = {
      {"2007-01-01", "2007-01-01"}, {"XXXX-XX-XX", "XXXX-XX-XX"}, {"2015-XX-01", "2015-XX-01"},
      {"2015", "2015-12-31"},  // no '-': month and day parts are the whole text, capped
      {"2005-06-07", "XXXX-06-07"}, {"1999-05-05", "XXXX-05-05"},
      {"2099-02-03", "2099-02-03"},  // years past 2037 are kept
      {"2040-13-40", "2040-12-31"}, {"12345-01-01", "9999-01-01"}, {"-5-01-01", "XXXX-05-01"},
  };
  for (const auto& c : cases) {
    CDate date;
    date.Load(c.text);
    EXPECT_EQ(date.Save(), c.saved) << c.text;
    CDate again;
    // Whatever the first text was, the saved form must load back to an equal date.
    again.Load(date.Save());
    EXPECT_EQ(again, date) << c.text;
  }
  CDate year;
  year.SetYear(2100);
  EXPECT_EQ(year.GetYear(), 2100u);
  year.SetYear(1990);
  EXPECT_EQ(year.GetYear(), 2006u);
  year.SetYear(20000);
  EXPECT_EQ(year.GetYear(), 9999u);
}

// Parse differs from Load: a day of 45 or a missing part becomes open instead of being capped, and
// a null text is accepted.
TEST(Date, ParseAndMsbNotation) {
  struct Case {
    const char* text;
    std::string saved;
  } cases[] = {
      {"2015-3-7 12:00", "2015-03-07"}, {"2015-03-45", "2015-03-XX"}, {"abc", "XXXX-XX-XX"},
      {"2015", "2015-XX-XX"},           {"", "XXXX-XX-XX"},           {nullptr, "XXXX-XX-XX"},
  };
  for (const auto& c : cases) {
    CDate date;
    date.Parse(c.text);
    EXPECT_EQ(date.Save(), c.saved) << (c.text ? c.text : "null");
  }
  CDate date;
  date.Load("2015-03-07");
  EXPECT_EQ(date.GetMsbNotation(), "20150307");
  // Open parts are written in this form as their stored numbers, 2006, 00 and 00, not as X's.
  EXPECT_EQ(Make(2006, 0, 0).GetMsbNotation(), "20060000");
  CDate msb;
  EXPECT_TRUE(msb.SetMsbNotation("20161231"));
  EXPECT_EQ(msb.Save(), "2016-12-31");
  // Only the month is capped here, from 15 to 12; the day is stored as 99.
  EXPECT_TRUE(msb.SetMsbNotation("20171599"));
  EXPECT_EQ(msb.GetMonth(), 12u);
  EXPECT_EQ(msb.GetDay(), 99u);
  // A false result does not mean an unchanged date. The 99 checked below is left over from the
  // call before.
  EXPECT_FALSE(msb.SetMsbNotation("20181"));  // too short for the day: year and month stored
  EXPECT_EQ(msb.GetYear(), 2018u);
  EXPECT_EQ(msb.GetMonth(), 1u);
  EXPECT_EQ(msb.GetDay(), 99u);
}

TEST(Date, CompareValidityAndNames) {
  CDate any;
  any.Load("XXXX-XX-XX");
  CDate day;
  day.Load("2015-03-07");
  // Only the open parts of the object called match anything; those of the argument do not, so the
  // two directions differ.
  EXPECT_TRUE(any.CompareX(day));
  EXPECT_FALSE(day.CompareX(any));
  EXPECT_TRUE(day.CompareX(day));

  struct Valid {
    TYear y;
    unsigned m, d;
    bool valid;
  } valid[] = {{2016, 2, 29, true},  {2015, 2, 29, false}, {2000, 2, 29, true}, {2100, 2, 29, false},
               {2015, 4, 31, false}, {2015, 0, 0, true},   {2015, 13, 1, false}, {2006, 2, 29, false},
               {2015, 0, 45, true},  {2015, 6, 0, true}};
  // An open month or day passes, and with the month open even day 45 does, as there is no month to
  // check it against.
  for (const auto& c : valid)
    EXPECT_EQ(Make(c.y, c.m, c.d).GetValid(), c.valid) << c.y << "-" << c.m << "-" << c.d;
  // Names match whole and in any case, so the short form "Mar" is unknown.
  EXPECT_EQ(CDate::StringToMonth("MARCH"), MONTH_MARCH);
  EXPECT_EQ(CDate::StringToMonth("don't care"), MONTH_DONT_CARE);
  EXPECT_EQ(CDate::StringToMonth("Mar"), MONTH_UNKNOWN);
  EXPECT_EQ(CDate::StringToMonth("Unknown"), MONTH_UNKNOWN);
  EXPECT_EQ(CDate::MonthToString(MONTH_UNKNOWN), "Unknown");
  EXPECT_EQ(CDate::MonthToString(static_cast<TMonth>(14)), "");
  EXPECT_EQ(CDate::DayOfWeekToString(DAY_NOT_COMPUTED), "");

  // Both numbers fit 365 for each year after 2006, 30 for each month, and the day: 365 + 30 + 1 =
  // 396 and 5 * 30 + 3 = 153.
  EXPECT_EQ(static_cast<unsigned>(CDate()), 396u);
  EXPECT_EQ(static_cast<unsigned>(Make(2006, 5, 3)), 153u);
  EXPECT_TRUE(day != any);
  EXPECT_TRUE(any <= any);
}

TEST(Date, DayOfWeek) {
  struct Case {
    TYear y;
    unsigned m, d;
    std::string name;
  } cases[] = {
      {2024, 2, 29, "Thursday"}, {2015, 3, 7, "Saturday"}, {1970, 1, 1, "Thursday"},
      {2015, 3, 0, "Saturday"},   // day 0 is the last day of February
      {2016, 0, 1, "Tuesday"},    // month 0 is December of the year before
      {9999, 12, 31, "Friday"},
  };
  for (const auto& c : cases) {
    CDate date = Make(c.y, c.m, c.d);
    EXPECT_EQ(date.GetDayOfWeekString(), c.name) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(Date, GregorianConversionAndFileDate) {
  using namespace std::chrono;
  CDate leap(2024y / 2 / 29);
  EXPECT_EQ(leap.Save(), "2024-02-29");
  EXPECT_EQ(leap.ToGregorian(), year_month_day(2024y / 2 / 29));
  // A date that does not exist, or lies outside the valid years, falls back to the default date.
  EXPECT_EQ(CDate(2023y / 2 / 29).Save(), "2007-01-01");
  EXPECT_EQ(CDate(1399y / 1 / 1).Save(), "2007-01-01");
  // The way back has no such default: open parts and impossible days give no value.
  EXPECT_FALSE(Make(2006, 0, 0).ToGregorian().has_value());
  EXPECT_FALSE(Make(2015, 2, 30).ToGregorian().has_value());
  // 29 February 2024 is day 19782 counted from 1 January 1970. The product needs 64 bits.
  EXPECT_EQ(leap.GetTotalMs(), int64_t{19782} * 86400000);
  EXPECT_EQ(Make(1970, 1, 1).GetTotalMs(), 0);

  support::TempDir dir("date");
  auto file = dir.Write("a.txt", "x");
  // Read after the file is written, so today is the file's date or the day after it. Both must be
  // in UTC, or the time zone could add a day.
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  CDate modified(file);
  // The file was written a moment ago; allow for a midnight between the two readings.
  CDate today = Make(static_cast<TYear>(utc.tm_year + 1900), static_cast<unsigned>(utc.tm_mon + 1),
                     static_cast<unsigned>(utc.tm_mday));
  EXPECT_LE(today.GetTotalMs() - modified.GetTotalMs(), 86400000);
  EXPECT_EQ(CDate(dir.Path() / "missing").Save(), "2007-01-01");
}

TEST(DateAndTime, TextAndWildcards) {
  CDateAndTime dt;
  CDate date;
  date.Load("2015-03-07");
  dt.SetDate(date);
  dt.SetTime(MakeTime(13, 5, 9, 500));
  // The 500 milliseconds are not part of the text.
  EXPECT_EQ(dt.GetString(), "2015-03-07 13:05:09");

  CDateAndTime parsed;
  parsed.Parse("2016-04-05 07:08:09");
  EXPECT_EQ(parsed.GetString(), "2016-04-05 07:08:09");
  // The result is the text behind the space, not the space itself. The hyphen search below gives
  // an empty text, not null, when there is none.
  EXPECT_STREQ(CDateAndTime::FindFirstSpace("ab cd"), "cd");
  EXPECT_STREQ(FindFirstHyphen("ab"), "");

  CDateAndTime any;
  CDate any_date;
  any_date.Load("XXXX-XX-XX");
  any.SetDate(any_date);
  // Hour 24, minute 60 and second 60 lie just past the real values and mean that any will do, so
  // they match 13:05:09.
  any.SetTime(MakeTime(24, 60, 60, 0));
  EXPECT_TRUE(any.CompareX(dt));
  EXPECT_FALSE(dt.CompareX(any));
}

// The time lapsed must count across midnight and the end of a year. A clock set back gives 0,
// since a negative difference would wrap to a huge unsigned one. The last case spans 65 days,
// 5616000000 ms, which does not fit in 32 bits and stops at the maximum.
TEST(Clock, MillisecondsLapsed) {
  CClock before, after;
  EXPECT_EQ(before.GetString(), "2007-01-01 00:00:00");
  struct Case {
    std::string date_before;
    CTime time_before;
    std::string date_after;
    CTime time_after;
    uint32_t lapsed;
  } cases[] = {
      {"2015-03-06", MakeTime(23, 59, 59, 990), "2015-03-07", MakeTime(0, 0, 0, 10), 20},
      {"2015-12-31", MakeTime(23, 59, 59, 999), "2016-01-01", MakeTime(0, 0, 0, 0), 1},
      {"2015-03-07", MakeTime(10, 0, 0, 0), "2015-03-07", MakeTime(10, 0, 1, 500), 1500},
      {"2015-03-07", MakeTime(10, 0, 1, 0), "2015-03-07", MakeTime(10, 0, 0, 0), 0},  // set back
      {"2015-03-08", MakeTime(0, 0, 0, 0), "2015-03-07", MakeTime(23, 0, 0, 0), 0},
      {"2015-01-01", MakeTime(0, 0, 0, 0), "2015-03-07", MakeTime(0, 0, 0, 0), 4294967295u},  // capped
  };
  for (const auto& c : cases) {
    CDate d;
    d.Load(c.date_before);
    before.SetDate(d);
    before.SetTime(c.time_before);
    d.Load(c.date_after);
    after.SetDate(d);
    after.SetTime(c.time_after);
    EXPECT_EQ(after.GetMilisecondsLapsed(before), c.lapsed) << c.date_before << " -> " << c.date_after;
  }
}

TEST(Clock, FetchesTheLocalTime) {
  CClock clock;
  ASSERT_TRUE(clock.FetchLocalTime());
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CClock expected;
  CDate date;
  // Month and day are passed without leading zeros, which Load accepts.
  date.Load(std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
            std::to_string(local.tm_mday));
  expected.SetDate(date);
  expected.SetTime(MakeTime(static_cast<THour>(local.tm_hour), static_cast<TMinute>(local.tm_min),
                            static_cast<TMinute>(local.tm_sec), 0));
  // Read within a couple of seconds of each other, in either order.
  EXPECT_LE(expected.GetMilisecondsLapsed(clock), 2000u);
  // The later reading is not known, and the wrong order always gives 0, so the limit has to be
  // checked both ways.
  EXPECT_LE(clock.GetMilisecondsLapsed(expected), 2000u);
  EXPECT_TRUE(clock.GetTime().GetPositive());
}

// Two threads run the same loop, each writing the shared clock and copying it, so that writes meet
// both writes and copies.
TEST(Clock, SharedBetweenThreads) {
  CClock shared;
  shared.FetchLocalTime();
  auto work = [&shared] {
    // Each thread measures from its own first copy, taken before its loop starts.
    CClock start = shared;
    for (int i = 0; i < 2000; ++i) {
      shared.FetchLocalTime();
      CClock reading = shared;
      // A torn reading (a new date with an old time, or garbage) would jump far from the start.
      EXPECT_LT(reading.GetMilisecondsLapsed(start), 60000u);
    }
  };
  std::thread other(work);
  work();
  // The lambda holds the clock by reference, so the thread must end before the clock goes out of
  // scope. Destroying a thread that was not joined would also end the program.
  other.join();
}
