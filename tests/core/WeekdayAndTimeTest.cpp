/*
 * Checks how a set of weekdays with a time is written as display and technical text, read back,
 * and matched against another such value. The days form a mask in which each day's enum value is
 * its bit number, from Sunday at bit 0 to Saturday at bit 6.
 */
#include "core/WeekdayAndTime.h"

#include <gtest/gtest.h>

namespace {

// The order of `days` does not matter, since each one only sets its bit: Friday, Wednesday, Monday
// still prints as "MoWeFr".
CWeekdayAndTime WithDays(std::initializer_list<TDayOfWeek> days) {
  CWeekdayAndTime value;
  value.SetTime(CTime(8, 30, 0));
  for (TDayOfWeek d : days) value.EnableDay(d, true);
  return value;
}

}  // namespace

TEST(WeekdayAndTime, Forms) {
  struct Case {
    std::initializer_list<TDayOfWeek> days;
    const char* display;
    const char* technical;
  } cases[] = {
      {{DAY_SUNDAY, DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY, DAY_THURSDAY, DAY_FRIDAY, DAY_SATURDAY},
       "Everyday 08:30:00", "SuMoTuWeThFrSa 08:30:00"},
      {{DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY, DAY_THURSDAY, DAY_FRIDAY}, "Weekdays 08:30:00",
       "MoTuWeThFr 08:30:00"},
      {{DAY_SATURDAY, DAY_SUNDAY}, "Weekend 08:30:00", "SuSa 08:30:00"},
      {{}, "Never 08:30:00", " 08:30:00"},
      {{DAY_TUESDAY}, "Tuesday 08:30:00", "Tu 08:30:00"},
      {{DAY_MONDAY, DAY_FRIDAY}, "MoFr 08:30:00", "MoFr 08:30:00"},
      {{DAY_FRIDAY, DAY_WEDNESDAY, DAY_MONDAY}, "MoWeFr 08:30:00", "MoWeFr 08:30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    const CWeekdayAndTime value = WithDays(c.days);
    EXPECT_EQ(value.GetString(), c.display);
    EXPECT_EQ(value.GetLabel(), c.display);
    EXPECT_EQ(value.GetStringTechnical(), c.technical);
    CWeekdayAndTime back;
    back.ParseTechnical(c.technical);
    EXPECT_EQ(back.GetDayMask(), value.GetDayMask());
    EXPECT_EQ(back.GetTime(), value.GetTime());
  }
}

TEST(WeekdayAndTime, ParseTechnical) {
  struct Case {
    const char* text;
    // Weekend is 1 + 64 = 65 and Weekdays 2 + 4 + 8 + 16 + 32 = 62. Names are case-sensitive, so
    // "moWe" yields only Wednesday, 8.
    unsigned mask;
  } cases[] = {
      {"MoWeFr 08:30:00", 0b0101010}, {"Everyday 08:30:00", 127}, {"Weekend 08:30:00", 65},
      {"Weekdays 08:30:00", 62},      {"Never 08:30:00", 0},      {"XMo 08:30:00", 0b10},
      {"moWe 08:30:00", 0b1000},      {"M", 0},                   {"everyday 08:30:00", 0}, {"WeTh 08:30:00", 0b11000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts with Thursday set, so a parse that merely added days would leave 16 in the mask and
    // fail, for example on "Never".
    CWeekdayAndTime value = WithDays({DAY_THURSDAY});
    value.ParseTechnical(std::string(c.text));
    EXPECT_EQ(value.GetDayMask(), c.mask);
  }
  CWeekdayAndTime value;
  value.ParseTechnical("Mo 12:01:02");
  EXPECT_EQ(value.GetTime(), CTime(12, 1, 2));
}

TEST(WeekdayAndTime, DaysAndMatching) {
  CWeekdayAndTime value;
  value.SetDay(DAY_MONDAY);
  value.EnableDay(DAY_FRIDAY, true);
  value.EnableDay(DAY_MONDAY, false);
  // 9 is no weekday and must leave the mask alone.
  value.EnableDay(static_cast<TDayOfWeek>(9), true);
  EXPECT_EQ(value.GetDayMask(), 1u << DAY_FRIDAY);
  EXPECT_TRUE(value.GetDay(DAY_FRIDAY));
  EXPECT_FALSE(value.GetDay(DAY_NOT_COMPUTED));
  // A day that is not computed keeps the earlier choice instead of clearing it.
  value.SetDay(DAY_NOT_COMPUTED);
  EXPECT_EQ(value.GetDayMask(), 1u << DAY_FRIDAY);

  CWeekdayAndTime friday_morning = WithDays({DAY_FRIDAY});
  CWeekdayAndTime weekdays_any_hour = WithDays({DAY_MONDAY, DAY_FRIDAY});
  // The value with the wildcard hour is the one CompareX is called on: any hour at 30:00 on Monday
  // or Friday accepts Friday 08:30:00.
  weekdays_any_hour.SetTime(CTime(CTime::c_any_hour, 30, 0));
  EXPECT_TRUE(weekdays_any_hour.CompareX(friday_morning));
  EXPECT_FALSE(WithDays({DAY_MONDAY}).CompareX(friday_morning));
  EXPECT_FALSE(WithDays({DAY_FRIDAY}).CompareX(WithDays({})));

  // 2024-02-29 is a Thursday.
  const CWeekdayAndTime from_date(CDateAndTime(CDate(2024, 2, 29), CTime(7, 0, 0)));
  EXPECT_EQ(from_date.GetDayMask(), 1u << DAY_THURSDAY);
  EXPECT_EQ(from_date.GetTime(), CTime(7, 0, 0));
}
