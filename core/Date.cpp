/*
 * Converts dates between stored fields, text, calendar types and milliseconds, and keeps a clock
 * reading behind a mutex. DaysFromCivil supplies the day count for both the millisecond total and
 * the weekday, and IsGregorianDate guards the conversions that need a real date. A combined text
 * is split at its first space between the date and time parsers. The clock code copies a reading
 * out of one clock before it locks another, so it does not hold two clock locks at once.
 */
#include "core/Date.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/Log.h"
#include "core/Scan.h"

const char* const c_strings_day_of_week[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

namespace {

// Indexed by TMonth, so the order must match the enum: entry 0 is the don't-care month and entry
// 13 is MONTH_UNKNOWN.
const char* const c_month_names[14] = {"Don't care", "January", "February", "March",     "April",
                                       "May",        "June",    "July",     "August",    "September",
                                       "October",    "November", "December", "Unknown"};

// Days from 1970-01-01 to the given proleptic Gregorian date; months outside 1..12 and days
// outside the month roll over into the neighbouring months and years.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  int64_t m0 = m - 1;
  // Floor division, so that months before January move the year back. Month 0 gives m0 = -1 and
  // (-1 - 11) / 12 = -1, and the next line turns m0 into 11, which is December of the year before.
  y += (m0 >= 0 ? m0 : m0 - 11) / 12;
  m0 = ((m0 % 12) + 12) % 12;
  int64_t mm = m0 + 1;
  // The count uses years that start in March, so January and February belong to the year before
  // and a leap day comes last.
  y -= mm <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before this month in the March-based year: March gives 2 / 5 = 0, April 155 / 5 = 31,
  // January 1532 / 5 = 306.
  const int64_t doy = (153 * (mm > 2 ? mm - 3 : mm + 9) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 0000-03-01 to
  // 1970-01-01. The day is added last, so day 0 lands on the last day of the month before.
  return era * 146097 + doe - 719468 + (d - 1);
}

bool IsLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

uint32_t MonthLength(int64_t year, uint32_t month) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return IsLeap(year) ? 29 : 28;
    // Also reached by months outside 1..12; both callers rule those out before asking.
    default: return 31;
  }
}

std::string Format(const char* format, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool IsGregorianDate(int64_t year, uint32_t month, uint32_t day) {
  return year >= 1400 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month);
}

// Caps the month at 12 and the day at 31 without comparing the two, so 31 April can be stored;
// GetValid is the test for that.
CDate::CDate(unsigned short y, unsigned char m, unsigned char d)
    : m_year(y), m_month(static_cast<TMonth>(std::min<unsigned>(m, 12))), m_day(std::min<uint8_t>(d, 31)) {}

CDate::CDate(const std::chrono::year_month_day& date) { *this = date; }

// The reset to a default date comes first, so a refused date does not leave the old fields behind,
// and the cached weekday is dropped too.
CDate& CDate::operator=(const std::chrono::year_month_day& date) {
  const int y = static_cast<int>(date.year());
  const unsigned m = static_cast<unsigned>(date.month());
  const unsigned d = static_cast<unsigned>(date.day());
  *this = CDate();
  if (IsGregorianDate(y, m, d)) {
    m_year = static_cast<TYear>(y);
    m_month = static_cast<TMonth>(m);
    m_day = static_cast<uint8_t>(d);
  }
  return *this;
}

CDate::CDate(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return;
  std::tm utc{};
  if (!::gmtime_r(&st.st_mtim.tv_sec, &utc)) return;
  const int64_t y = int64_t{utc.tm_year} + 1900;
  if (y < 0 || y > 0xFFFFFFFFll) return;
  m_year = static_cast<TYear>(y);
  // tm_mon counts from 0 while tm_mday counts from 1, so only the month is shifted.
  m_month = static_cast<TMonth>(utc.tm_mon + 1);
  m_day = static_cast<uint8_t>(utc.tm_mday);
}

std::optional<std::chrono::year_month_day> CDate::ToGregorian() const {
  if (!IsGregorianDate(m_year, m_month, m_day)) return std::nullopt;
  return std::chrono::year_month_day{std::chrono::year{static_cast<int>(m_year)}, std::chrono::month{m_month},
                                     std::chrono::day{m_day}};
}

// Don't-care fields count as wildcards on this side only, so the pattern must be the left operand:
// XXXX-12-25 accepts 2024-12-25, but not the other way round.
bool CDate::CompareX(const CDate& o) const {
  return (m_year == o.m_year || m_year == c_any_year) && (m_month == o.m_month || m_month == MONTH_DONT_CARE) &&
         (m_day == o.m_day || m_day == 0);
}

CDate::operator unsigned int() const {
  // 732190 is 2006 * 365, so 2007-01-01 gives 365 + 30 + 1 = 396, and years up to 2006 add 0. The
  // result is approximate: 31 January and 1 February of one year both give the same number.
  return (m_year > c_any_year ? m_year * 365u - 732190u : 0u) + m_month * 30u + m_day;
}

std::string CDate::Save() const {
  std::string text = m_year == c_any_year ? std::string("XXXX-") : Format("%04u-", m_year);
  text += m_month == MONTH_DONT_CARE ? std::string("XX-") : Format("%02u-", m_month);
  text += m_day == 0 ? std::string("XX") : Format("%02u", m_day);
  return text;
}

void CDate::Load(const std::string& text) {
  auto after_hyphen = [](const std::string& t) {
    auto p = t.find('-');
    return p == std::string::npos ? t : t.substr(p + 1);
  };
  const std::string month_part = after_hyphen(text);
  const std::string day_part = after_hyphen(month_part);
  uint32_t v = 0;
  // The signed comparison sends values of 2^31 and above to the any-year value, along with years
  // up to 2005. Larger years are capped at 9999.
  if (scan::Unsigned(text.c_str(), v, nullptr) && static_cast<int32_t>(v) > 2005)
    m_year = std::min<TYear>(v, c_max_year);
  else
    m_year = c_any_year;
  m_month = scan::Unsigned(month_part.c_str(), v, nullptr) ? static_cast<TMonth>(std::min<uint32_t>(v, 12)) : MONTH_DONT_CARE;
  m_day = scan::Unsigned(day_part.c_str(), v, nullptr) ? static_cast<uint8_t>(std::min<uint32_t>(v, 31)) : 0;
}

// Unlike Load, this stores the year and month as read, without a cap, and treats a day above 31 as
// don't care. The cached weekday is cleared because all the fields change.
void CDate::Parse(const char* text) {
  m_year = c_any_year;
  m_month = MONTH_DONT_CARE;
  m_day = 0;
  m_day_of_week = DAY_NOT_COMPUTED;
  if (!text) return;
  uint32_t v = 0;
  if (scan::Unsigned(text, v, nullptr)) m_year = v;
  // With no hyphen left, this points at the terminating zero, so the later reads find no number
  // and the don't-care values set above stand.
  const char* p = FindFirstHyphen(text);
  if (scan::Unsigned(p, v, nullptr)) m_month = static_cast<TMonth>(v);
  p = FindFirstHyphen(p);
  if (scan::Unsigned(p, v, nullptr) && v <= 31) m_day = static_cast<uint8_t>(v);
}

// Don't-care fields are written as their stored numbers, so a date with none of its fields set
// gives 20060000, where Save writes XX.
std::string CDate::GetMsbNotation() const {
  char text[48];
  std::snprintf(text, sizeof text, "%04u%02u%02u", m_year, static_cast<unsigned>(m_month), unsigned{m_day});
  return text;
}

bool CDate::SetMsbNotation(const std::string& text) {
  uint32_t v = 0;
  if (scan::Unsigned(text.substr(0, 4).c_str(), v)) m_year = v;
  // substr throws when its start lies beyond the end of the text, so each length test must come
  // before the next field is cut out.
  if (text.size() < 4) return false;
  if (scan::Unsigned(text.substr(4, 2).c_str(), v)) m_month = static_cast<TMonth>(std::min<uint32_t>(v, 12));
  if (text.size() < 6) return false;
  if (scan::Unsigned(text.substr(6, 2).c_str(), v)) m_day = static_cast<uint8_t>(v);
  return true;
}

int64_t CDate::GetTotalMs() const {
  // Month 0 or day 0 would otherwise roll back into an earlier month and give a plausible total
  // for something that is not a date.
  if (!IsGregorianDate(m_year, m_month, m_day)) return 0;
  return DaysFromCivil(m_year, m_month, m_day) * 86400000;
}

// Years below 2006 become the any-year value.
void CDate::SetYear(TYear year) { m_year = std::clamp<TYear>(year, c_any_year, c_max_year); }

bool CDate::GetValid() const {
  if (m_month > 12) return false;
  if (m_month == MONTH_DONT_CARE || m_day == 0) return true;
  return m_day <= MonthLength(m_year, m_month);
}

bool CDate::GetLeapYear() const { return IsLeap(m_year); }

std::string CDate::MonthToString(TMonth month) { return month <= MONTH_UNKNOWN ? c_month_names[month] : ""; }

TMonth CDate::StringToMonth(const std::string& text) {
  for (uint32_t m = 0; m <= 12; ++m) {
    const std::string name = c_month_names[m];
    // The size test must come first, because std::equal reads as many characters from the text as
    // the name has.
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
          return lower(a) == lower(b);
        }))
      return static_cast<TMonth>(m);
  }
  return MONTH_UNKNOWN;
}

TDayOfWeek CDate::GetDayOfWeek() {
  if (m_day_of_week > DAY_SATURDAY) CalculateDayOfWeek();
  return m_day_of_week;
}

void CDate::CalculateDayOfWeek() {
  // Thursday is 4, hence the offset below. The second modulo keeps days before 1970 within 0..6:
  // 1969-12-27 is day -5, which gives -1, then 6, a Saturday.
  const int64_t days = DaysFromCivil(m_year, m_month, m_day);
  // 1970-01-01 was a Thursday.
  m_day_of_week = static_cast<TDayOfWeek>((((days + 4) % 7) + 7) % 7);
}

std::string CDate::DayOfWeekToString(TDayOfWeek day) { return day <= DAY_SATURDAY ? c_strings_day_of_week[day] : ""; }

std::string CDate::GetDayOfWeekString() { return DayOfWeekToString(GetDayOfWeek()); }

const char* FindFirstHyphen(const char* text) {
  while (*text && *text != '-') ++text;
  return *text ? text + 1 : text;
}

std::string CDateAndTime::GetString() const { return GetDate().Save() + " " + GetTime().GetLabel24(true, true, false); }

void CDateAndTime::Parse(const char* text) {
  // Works on copies and stores them through the virtual setters, so that a CClock applies its
  // lock.
  CDate date = GetDate();
  date.Parse(text);
  CTime time = GetTime();
  time.Parse(text ? FindFirstSpace(text) : nullptr);
  SetDate(date);
  SetTime(time);
}

const char* CDateAndTime::FindFirstSpace(const char* text) {
  while (*text && *text != ' ') ++text;
  return *text ? text + 1 : text;
}

bool CDateAndTime::CompareX(const CDateAndTime& other) const {
  return GetDate().CompareX(other.GetDate()) && GetTime().CompareX(other.GetTime());
}

// Takes one locked reading of the other clock; the new clock has its own mutex, since a mutex
// cannot be copied.
CClock::CClock(const CClock& other) : CDateAndTime(other.GetReading()) {}

CClock& CClock::operator=(const CClock& other) {
  if (this == &other) return *this;
  // The other clock's lock is released before this one is taken, so two threads assigning two
  // clocks to each other cannot deadlock.
  CDateAndTime reading = other.GetReading();
  std::lock_guard lock(m_mutex);
  m_date = reading.GetDate();
  m_time = reading.GetTime();
  return *this;
}

void CClock::SetDate(const CDate& date) {
  std::lock_guard lock(m_mutex);
  // The comparison ignores the cached weekday, so setting an equal date keeps a weekday already
  // computed.
  if (m_date != date) m_date = date;
}

void CClock::SetTime(const CTime& time) {
  std::lock_guard lock(m_mutex);
  if (m_time != time) m_time = time;
}

CDate CClock::GetDate() const {
  std::lock_guard lock(m_mutex);
  return m_date;
}

CTime CClock::GetTime() const {
  std::lock_guard lock(m_mutex);
  return m_time;
}

CDateAndTime CClock::GetReading() const {
  // One lock covers both parts; separate calls to GetDate and GetTime could pair a date from
  // before midnight with a time from after it.
  std::lock_guard lock(m_mutex);
  return CDateAndTime(m_date, m_time);
}

bool CClock::FetchLocalTime() {
  using namespace std::chrono;
  const auto now = time_point_cast<microseconds>(system_clock::now());
  const std::time_t seconds = system_clock::to_time_t(time_point_cast<std::chrono::seconds>(now));
  std::tm local{};
  if (!::localtime_r(&seconds, &local)) {
    core::Log("Clock", "could not convert calendar time to local time", 0);
    return false;
  }
  // localtime_r works in whole seconds, so the fraction is taken from the same `now` and added
  // back below.
  auto micro = (now.time_since_epoch() % std::chrono::seconds(1)).count();
  if (micro < 0) micro += 1000000;
  const year_month_day ymd{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                           day{static_cast<unsigned>(local.tm_mday)}};
  // Local wall time held in a UTC-based type just to build the CTime; it must not be compared with
  // real system_clock instants.
  const sys_time<microseconds> wall = sys_days{ymd} + hours{local.tm_hour} + minutes{local.tm_min} +
                                      std::chrono::seconds{local.tm_sec} + microseconds{micro};
  const CDate date(ymd);
  const CTime time(wall);
  std::lock_guard lock(m_mutex);
  if (m_date != date) m_date = date;
  if (m_time != time) m_time = time;
  return true;
}

uint32_t CClock::GetMilisecondsLapsed(const CClock& earlier) const {
  const CDateAndTime before = earlier.GetReading();
  const CDateAndTime after = GetReading();
  int64_t a = after.GetTime().GetTotalMs();
  int64_t b = before.GetTime().GetTotalMs();
  // Within one day the times alone decide. From 23:59:59 to 00:00:01 the next day, the dates add
  // 86400000 ms to the difference, which gives 2000.
  if (after.GetDate() != before.GetDate()) {
    a += after.GetDate().GetTotalMs();
    b += before.GetDate().GetTotalMs();
  }
  if (a < b) return 0;
  return static_cast<uint32_t>(std::min<int64_t>(a - b, 0xFFFFFFFFll));
}
