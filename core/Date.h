#pragma once
// CDate: a calendar date stored as YYYY-MM-DD, with don't-care values (year 2006, month 0, day 0)
// written "XX". CDateAndTime pairs it with a CTime; CClock reads the local wall-clock time.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "core/Time.h"

using TYear = uint32_t;

enum TMonth : uint32_t {
  MONTH_DONT_CARE = 0,
  MONTH_JANUARY = 1,
  MONTH_FEBRUARY,
  MONTH_MARCH,
  MONTH_APRIL,
  MONTH_MAY,
  MONTH_JUNE,
  MONTH_JULY,
  MONTH_AUGUST,
  MONTH_SEPTEMBER,
  MONTH_OCTOBER,
  MONTH_NOVEMBER,
  MONTH_DECEMBER,
  MONTH_UNKNOWN = 13
};

enum TDayOfWeek : uint32_t {
  DAY_SUNDAY = 0,
  DAY_MONDAY,
  DAY_TUESDAY,
  DAY_WEDNESDAY,
  DAY_THURSDAY,
  DAY_FRIDAY,
  DAY_SATURDAY,
  DAY_NOT_COMPUTED = 255
};

extern const char* const c_strings_day_of_week[7];

// True for a real calendar date in the years 1400 to 9999, the range the stored dates were
// written for; month and day 0 (don't care) are never a date.
bool IsGregorianDate(int64_t year, uint32_t month, uint32_t day);

class CDate {
 public:
  static constexpr TYear c_any_year = 2006;
  static constexpr TYear c_max_year = 9999;

  CDate() = default;
  CDate(unsigned short y, unsigned char m, unsigned char d);
  // A date outside IsGregorianDate gives the default date.
  CDate(const std::chrono::year_month_day& date);
  CDate& operator=(const std::chrono::year_month_day& date);
  // The calendar date, in UTC, of the file's last modification; the default date when unreadable.
  explicit CDate(const std::filesystem::path& file);

  // Empty (not a date) unless year, month and day pass IsGregorianDate.
  std::optional<std::chrono::year_month_day> ToGregorian() const;

  bool operator!=(const CDate& other) const { return !(*this == other); }
  bool operator==(const CDate& other) const {
    return m_year == other.m_year && m_month == other.m_month && m_day == other.m_day;
  }
  bool operator<=(const CDate& other) const {
    return m_year <= other.m_year && m_month <= other.m_month && m_day <= other.m_day;
  }
  bool CompareX(const CDate& other) const;
  // The rough day number the log cleaner compares: 365-day years from 2006, 30-day months.
  operator unsigned int() const;

  std::string Save() const;
  void Load(const std::string& text);
  void Parse(const char* text);
  std::string GetMsbNotation() const;
  // Reads YYYYMMDD; false when the text is too short to hold the day (the fields before are stored).
  // A field that does not read as a number keeps its value.
  bool SetMsbNotation(const std::string& text);
  // Milliseconds from 1970-01-01 to this date's midnight; 0 when the date fails IsGregorianDate.
  int64_t GetTotalMs() const;

  TYear GetYear() const { return m_year; }
  TMonth GetMonth() const { return m_month; }
  unsigned int GetDay() const { return m_day; }
  void SetYear(TYear year);
  void SetMonth(TMonth month) { m_month = month; }
  void SetDay(unsigned int day) { m_day = static_cast<uint8_t>(day); }

  bool GetValid() const;
  bool GetLeapYear() const;
  static std::string MonthToString(TMonth month);
  static TMonth StringToMonth(const std::string& text);
  TDayOfWeek GetDayOfWeek();
  void CalculateDayOfWeek();
  // The weekday name for 0 to 6; the empty text for anything else.
  static std::string DayOfWeekToString(TDayOfWeek day);
  std::string GetDayOfWeekString();

 private:
  TYear m_year = 2007;
  TMonth m_month = MONTH_JANUARY;
  uint8_t m_day = 1;
  TDayOfWeek m_day_of_week = DAY_NOT_COMPUTED;
};

// The position just after the first '-', or the terminating zero.
const char* FindFirstHyphen(const char* text);

class CDateAndTime {
 public:
  CDateAndTime() = default;
  CDateAndTime(const CDate& date, const CTime& time) : m_date(date), m_time(time) {}
  CDateAndTime(const CDateAndTime&) = default;
  CDateAndTime& operator=(const CDateAndTime&) = default;
  virtual ~CDateAndTime() = default;

  virtual void SetDate(const CDate& date) { m_date = date; }
  virtual void SetTime(const CTime& time) { m_time = time; }
  virtual CDate GetDate() const { return m_date; }
  virtual CTime GetTime() const { return m_time; }

  // "YYYY-MM-DD HH:MM:SS".
  std::string GetString() const;
  void Parse(const char* text);
  static const char* FindFirstSpace(const char* text);
  bool CompareX(const CDateAndTime& other) const;

 protected:
  CDate m_date;
  CTime m_time;
};

// The program's clock. Both the user-interface and the engine thread fetch and read the one
// shared clock, so every access to its parts is made under its own lock.
class CClock : public CDateAndTime {
 public:
  CClock() = default;
  CClock(const CClock& other);
  CClock& operator=(const CClock& other);

  void SetDate(const CDate& date) override;
  void SetTime(const CTime& time) override;
  CDate GetDate() const override;
  CTime GetTime() const override;
  // Date and time taken together, as one reading.
  CDateAndTime GetReading() const;

  // Reads the local wall-clock time; false (logged, clock unchanged) when it cannot be converted.
  bool FetchLocalTime();
  // Milliseconds from the earlier clock's reading to this one's: 0 when negative, capped at 32 bits.
  uint32_t GetMilisecondsLapsed(const CClock& earlier) const;

 private:
  mutable std::mutex m_mutex;
};
