/*
 * Converts times between separate fields, signed seconds, milliseconds and several text forms.
 * Arithmetic and ordering go through CastToDouble and back through the constructor from seconds,
 * which splits the magnitude into fields and keeps the sign apart. Text comes in by two ways: Load
 * reads the stored form with its sign and wildcards, while StringToTime picks a reader by the
 * shape of the text and leaves the sign alone. Several readers return without a word when the text
 * does not fit, so the fields then keep their earlier values.
 */
#include "core/Time.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <regex>

#include "core/Lexical.h"
#include "core/Scan.h"

namespace {

// 2^32 hours in seconds, the first value whose hour no longer fits THour.
constexpr double c_max_seconds = (static_cast<double>(std::numeric_limits<uint32_t>::max()) + 1.0) * 3600.0;

std::string FormatTime(const char* format, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Fixed notation with two decimals and a point whatever the locale.
std::string Fixed2(double value) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

// Formats one field, or gives the wildcard text when the value equals the wildcard; the separator
// is part of both strings.
std::string Field(uint32_t value, uint32_t wildcard, const char* format, const char* wild) {
  return value == wildcard ? std::string(wild) : FormatTime(format, value);
}

// A scanf-like pattern reader over 'd' (a "%d" number) and literal characters; returns the number
// of numbers read. Negative numbers do not count as read, since the fields hold no sign.
int Scan(const char* text, const char* pattern, int32_t* values) {
  int read = 0;
  const char* p = text;
  for (const char* f = pattern; *f; ++f) {
    if (*f == 'd') {
      int32_t v = 0;
      const char* end = nullptr;
      // The caller must give values room for each 'd' in the pattern, as every accepted number is
      // stored there.
      if (!scan::Int(p, v, &end, 10) || v < 0) return read;
      values[read++] = v;
      p = end;
    } else {
      if (*p != *f) return read;
      ++p;
    }
  }
  // Text left over after the pattern is ignored, so a short pattern also accepts a longer text;
  // StringToTime orders its attempts accordingly.
  return read;
}

// Turns the digits after the point into milliseconds. The number f has lost its leading zero, so
// the text is consulted: .5 gives 500, .05 gives 50 and .25 gives 250. The text must contain a
// point, which the patterns used by the callers guarantee.
unsigned short Fraction(const std::string& text, int32_t f) {
  auto dot = text.find('.');
  if (dot + 1 < text.size() && text[dot + 1] == '0') return static_cast<unsigned short>(f * 10);
  return static_cast<unsigned short>(f < 10 ? f * 100 : f * 10);
}

// The expressions are compiled once, on first use. The index is the order in which StringToTime
// tries them, so both must change together.
const std::regex& Re(int form) {
  static const std::regex forms[] = {
      std::regex("[0-9]*s"), std::regex("[0-9]*m"), std::regex("[0-9]*h|[0-9]*h[0-9]*m?"),
      std::regex("[0-9]*m[0-9]*s?"), std::regex("[0-9]*h[0-9]*m?[0-9]*s")};
  return forms[form];
}

}  // namespace

CTime::CTime(unsigned char h, unsigned char m, unsigned char s) : m_hour(h), m_minute(m), m_second(s) {}

CTime::CTime(double x) {
  if (!std::isfinite(x)) return;
  // The sign is taken off first, so the splitting below works on a magnitude; negative zero counts
  // as positive.
  m_positive = x >= 0;
  x = std::fabs(x);
  // Steps to the nearest double below the limit, which keeps the cast to THour in range.
  if (x >= c_max_seconds) x = std::nextafter(c_max_seconds, 0.0);
  // For 3725.25 the rest is 125.25 and the hour 1; the seconds are 5.25, so the minute is 2, the
  // second 5 and the milliseconds 250.
  double rest = std::fmod(x, 3600.0);
  m_hour = static_cast<THour>((x - rest) / 3600.0);
  double seconds = std::fmod(rest, 60.0);
  m_minute = static_cast<TMinute>((rest - seconds) / 60.0);
  m_second = static_cast<TMinute>(seconds);
  m_miliseconds = static_cast<unsigned short>((seconds - m_second) * 1000.0 + 0.5);
}

CTime::CTime(std::chrono::sys_time<std::chrono::microseconds> instant) {
  using namespace std::chrono;
  // Rounds down rather than toward zero, so an instant before 1970 also gets a time counted
  // forward from its own midnight.
  auto day = floor<days>(instant);
  hh_mm_ss<microseconds> tod(instant - day);
  m_hour = static_cast<THour>(tod.hours().count());
  m_minute = static_cast<TMinute>(tod.minutes().count());
  m_second = static_cast<TMinute>(tod.seconds().count());
  m_miliseconds = static_cast<unsigned short>(tod.subseconds().count() / 1000);
}

CTime::CTime(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return;
  std::tm local{};
  if (!::localtime_r(&st.st_mtim.tv_sec, &local)) return;
  m_hour = static_cast<THour>(local.tm_hour);
  m_minute = static_cast<TMinute>(local.tm_min);
  m_second = static_cast<TMinute>(local.tm_sec);
  m_miliseconds = static_cast<unsigned short>(st.st_mtim.tv_nsec / 1000000);
}

CTime::CTime(const std::string& text) { StringToTime(text); }

// Compares fields, unlike the ordering operators, which compare seconds. Minute 60 with hour 0 and
// hour 1 with minute 0 are therefore unequal, though neither is less than the other.
bool CTime::operator==(const CTime& o) const {
  return m_hour == o.m_hour && m_minute == o.m_minute && m_second == o.m_second &&
         m_miliseconds == o.m_miliseconds && m_positive == o.m_positive;
}

// Only this object's wildcards count, so the pattern goes on the left: 24:30:60 matches 07:30:12,
// but not the other way round. Milliseconds and sign play no part.
bool CTime::CompareX(const CTime& o) const {
  return (m_hour == o.m_hour || m_hour == c_any_hour) && (m_minute == o.m_minute || m_minute == c_any_minute) &&
         (m_second == o.m_second || m_second == c_any_second);
}

bool CTime::InSameSecond(const CTime& o) const {
  return m_hour == o.m_hour && m_minute == o.m_minute && m_second == o.m_second;
}

double CTime::CastToDouble() const {
  // Widened to 64 bits because large hours times 3600 exceed 32. Wildcards count as plain numbers
  // here, so hour 24 adds 86400 seconds.
  uint64_t whole = uint64_t{m_hour} * 3600u + uint64_t{m_minute} * 60u + m_second;
  double value = static_cast<double>(whole) + m_miliseconds / 1000.0;
  return m_positive ? value : -value;
}

// Drops sign and milliseconds and wraps in 32 bits, from hour 1193047 on.
uint32_t CTime::CastToUnsigned() const { return m_hour * 3600u + m_minute * 60u + m_second; }

// The magnitude only: a negative time gives the same count as its positive twin.
int64_t CTime::GetTotalMs() const {
  return int64_t{m_hour} * 3600000 + int64_t{m_minute} * 60000 + int64_t{m_second} * 1000 + m_miliseconds;
}

int64_t CTime::GetMilisecondsLapsed(const CTime& earlier) const {
  return static_cast<int64_t>((CastToDouble() - earlier.CastToDouble()) * 1000.0);
}

// The cast cuts toward zero, so a difference of 2.9 gives 2 and one of -0.9 gives 0. The result is
// negative when the argument is the later time.
int64_t CTime::GetSecondsLapsed(const CTime& earlier) const {
  return static_cast<int64_t>(CastToDouble() - earlier.CastToDouble());
}

void CTime::ConvertFromMiliseconds(unsigned int n) {
  m_hour = n / 3600000u;
  // Works in hundredths from here, which drops the last digit: 3725259 gives 1 hour, 2 minutes, 5
  // seconds and 250 milliseconds. The sign is not touched.
  unsigned int c = n / 10u;
  m_minute = (c % 360000u) / 6000u;
  m_second = (c % 6000u) / 100u;
  m_miliseconds = static_cast<unsigned short>((c % 100u) * 10u);
}

void CTime::LoadEmbedded(const void* data) {
  uint32_t n = 0;
  // Copied bytewise, so data needs no alignment, but four readable bytes.
  std::memcpy(&n, data, sizeof n);
  ConvertFromMiliseconds(n);
}

void CTime::SetMiliseconds(unsigned short ms) {
  // A value of 1000 or more is ignored and the old one stays.
  if (ms < 1000) m_miliseconds = ms;
}

// Stops at 59 without carrying into the hour, and leaves the wildcard 60 alone. DecrementMinutes,
// in contrast, steps from 60 to 59.
TMinute CTime::IncrementMinutes() {
  if (m_minute <= 58) ++m_minute;
  return m_minute;
}

TMinute CTime::IncrementSeconds() {
  if (m_second <= 58) ++m_second;
  return m_second;
}

TMinute CTime::DecrementMinutes() {
  if (m_minute > 0) --m_minute;
  return m_minute;
}

TMinute CTime::DecrementSeconds() {
  if (m_second > 0) --m_second;
  return m_second;
}

void CTime::IncrementHundreds() {
  if (m_miliseconds < 990) m_miliseconds = static_cast<unsigned short>(m_miliseconds + 10);
}

unsigned short CTime::DecrementHundreds() {
  m_miliseconds = m_miliseconds >= 10 ? static_cast<unsigned short>(m_miliseconds - 10) : 0;
  return m_miliseconds;
}

// Load reads this form back. Only hundredths are stored, so 257 milliseconds return as 250.
std::string CTime::GetString() const {
  std::string text = m_positive ? "" : "-";
  text += Field(m_hour, c_any_hour, "%02u-", "XX-");
  text += Field(m_minute, c_any_minute, "%02u-", "XX-");
  text += Field(m_second, c_any_second, "%02u-", "XX-");
  text += FormatTime("%02u", GetHundreds());
  return text;
}

bool CTime::Load(const std::string& whole) {
  // A leading minus is removed before the search, or it would be taken for the first separator.
  bool negative = !whole.empty() && whole[0] == '-';
  const std::string text = negative ? whole.substr(1) : whole;
  auto first = text.find_first_of("-:");
  // Returns before any field is written, so a refused text changes nothing.
  if (first == std::string::npos) return false;
  m_positive = !negative;
  const char* s = text.c_str();
  uint32_t v = 0;
  // A field that does not read as a number, such as XX, becomes its wildcard.
  m_hour = scan::Unsigned(s, v, nullptr) ? v : c_any_hour;
  m_minute = scan::Unsigned(s + first + 1, v, nullptr) ? v : c_any_minute;
  auto second = text.find_first_of("-:", first + 1);
  // A text of two fields is accepted; seconds and milliseconds then keep their earlier values.
  if (second == std::string::npos) return true;
  m_second = scan::Unsigned(s + second + 1, v, nullptr) ? v : c_any_second;
  auto third = text.find_first_of("-:.", second + 1);
  if (third == std::string::npos) return true;
  // The last field counts hundredths, so 25 becomes 250 milliseconds.
  m_miliseconds = scan::Unsigned(s + third + 1, v, nullptr) ? static_cast<unsigned short>(v * 10u) : 0;
  return true;
}

std::string CTime::GetLabel24(bool hours, bool seconds, bool hundredths) const {
  std::string text = m_positive ? "" : "-";
  if (hours) text += Field(m_hour, c_any_hour, "%02u:", "XX:");
  text += Field(m_minute, c_any_minute, "%02u", "XX");
  if (seconds) {
    text += Field(m_second, c_any_second, ":%02u", ":XX");
    // Hundredths appear only together with seconds.
    if (hundredths) text += FormatTime(".%02u", GetHundreds());
  }
  return text;
}

std::string CTime::GetLabel12(bool hours, bool seconds, bool hundredths) const {
  std::string text = m_positive ? "" : "-";
  if (hours) {
    // Hours 0 and 12 both show as 12, and 13 as 1. The format pads with a blank rather than a
    // zero.
    unsigned h = m_hour % 12u;
    text += m_hour == c_any_hour ? std::string("XX:") : FormatTime("%2u:", h == 0 ? 12u : h);
  }
  text += Field(m_minute, c_any_minute, "%02u", "XX");
  if (seconds) {
    text += Field(m_second, c_any_second, ":%02u", ":XX");
    if (hundredths) text += FormatTime(".%02u", GetHundreds());
  }
  text += m_hour < 12 ? " AM" : " PM";
  return text;
}

// Shows the largest unit that is not zero and the one below it: 1:02:05 gives 1h2m, 2:05 gives
// 2m5s, and 5 seconds 250 gives 5.25s. The sign is not shown.
std::string CTime::GetStringSmart() const {
  if (m_hour != 0) return std::to_string(m_hour) + "h" + std::to_string(m_minute) + "m";
  if (m_minute != 0) return std::to_string(m_minute) + "m" + std::to_string(m_second) + "s";
  if (m_second != 0) {
    if (m_miliseconds != 0) return Fixed2(m_second + m_miliseconds / 1000.0) + "s";
    return std::to_string(m_second) + "s";
  }
  if (m_miliseconds == 0) return "0s";
  return Fixed2(m_miliseconds / 1000.0) + "s";
}

std::string CTime::GetString(bool hundredths) const {
  std::string text = Field(m_hour, c_any_hour, "%02u:", "XX:");
  text += Field(m_minute, c_any_minute, "%02u:", "XX:");
  text += Field(m_second, c_any_second, "%02u", "XX");
  if (hundredths) text += FormatTime(".%02u", GetHundreds());
  return text;
}

void CTime::Parse(const char* text) { StringToTime(text ? std::string(text) : std::string()); }

void CTime::ParseS(const std::string& text) {
  int32_t n = 0;
  if (!scan::Int(text.c_str(), n, nullptr, 0)) return;
  uint32_t u = static_cast<uint32_t>(n);
  // Splits the whole count, so 3725s becomes 1:02:05.
  m_hour = u / 3600u;
  m_minute = (u / 60u) % 60u;
  m_second = u % 60u;
  m_miliseconds = 0;
}

void CTime::ParseM(const std::string& text) {
  // Allows two digits and the unit at most; 90m becomes 1:30.
  if (text.empty() || text.size() > 3) return;
  uint32_t n = static_cast<uint32_t>(lexical::ToInt32(text.substr(0, text.size() - 1)));
  m_hour = n / 60u;
  m_minute = n % 60u;
  m_second = 0;
  m_miliseconds = 0;
}

void CTime::ParseH(const std::string& text) {
  // Long enough for 12h30m; a longer text changes nothing.
  if (text.empty() || text.size() > 6) return;
  m_second = 0;
  m_miliseconds = 0;
  auto h = text.find('h');
  m_hour = static_cast<THour>(lexical::ToInt32(text.substr(0, h)));
  auto m = text.find('m', h);
  m_minute = m == std::string::npos ? 0 : static_cast<TMinute>(lexical::ToInt32(text.substr(h + 1, m - h - 1)));
}

void CTime::ParseMS(const std::string& text) {
  int32_t v[2];
  if (Scan(text.c_str(), "dmd", v) != 2) return;
  // Surplus seconds carry into minutes and those into hours: 90m75s makes 91 minutes, hence
  // 1:31:15.
  uint32_t minutes = static_cast<uint32_t>(v[0]) + static_cast<uint32_t>(v[1]) / 60u;
  m_hour = minutes / 60u;
  m_minute = minutes % 60u;
  m_second = static_cast<uint32_t>(v[1]) % 60u;
  m_miliseconds = 0;
}

void CTime::ParseHMS(const std::string& text) {
  // Long enough for 12h30m45s. In 1h02m03s the letters stand at 1, 4 and 7, so the pieces cut out
  // are 1, 02 and 03.
  if (text.empty() || text.size() > 9) return;
  m_second = 0;
  m_miliseconds = 0;
  auto h = text.find('h');
  m_hour = static_cast<THour>(lexical::ToInt32(text.substr(0, h)));
  auto m = text.find('m', h);
  auto s = text.find('s', h);
  m_minute = m == std::string::npos ? 0 : static_cast<TMinute>(lexical::ToInt32(text.substr(h + 1, m - h - 1)));
  // Without an "m" there is no seconds piece to read.
  m_second = static_cast<TMinute>(
      lexical::ToInt32(m == std::string::npos ? std::string() : text.substr(m + 1, s - m - 1)));
}

void CTime::StringToTime(const std::string& original) {
  if (std::regex_match(original, Re(0))) return ParseS(original);
  // Must come before the minute-and-second form, which also matches 5m but whose reader needs two
  // numbers and would leave the time unchanged.
  if (std::regex_match(original, Re(1))) return ParseM(original);
  if (std::regex_match(original, Re(2))) return ParseH(original);
  if (std::regex_match(original, Re(3))) return ParseMS(original);
  if (std::regex_match(original, Re(4))) return ParseHMS(original);

  // A decimal comma is read as a point, in a copy that Fraction also searches.
  std::string text = original;
  for (char& c : text)
    if (c == ',') c = '.';
  const char* s = text.c_str();
  int32_t v[4];
  auto set = [this](int32_t h, int32_t m, int32_t sec, unsigned ms) {
    m_hour = static_cast<THour>(h);
    m_minute = static_cast<TMinute>(m);
    m_second = static_cast<TMinute>(sec);
    m_miliseconds = static_cast<unsigned short>(ms);
  };
  // Longer patterns come first because Scan ignores what follows its pattern: tried earlier, d:d:d
  // would accept 1:02:03.25 and lose the fraction. If none fits, the time stays as it was.
  if (Scan(s, "d-d-d-d", v) == 4) return set(v[0], v[1], v[2], static_cast<unsigned>(v[3]) * 10u);
  if (Scan(s, "d:d:d.d", v) == 4) return set(v[0], v[1], v[2], static_cast<unsigned>(v[3]) * 10u);
  if (Scan(s, "d:d:d", v) == 3) return set(v[0], v[1], v[2], 0);
  if (Scan(s, "d:d.d", v) == 3) return set(0, v[0], v[1], static_cast<unsigned>(v[2]) * 10u);
  if (Scan(s, "d.d", v) == 2) return set(0, 0, v[0], Fraction(text, v[1]));
  // Two numbers with a colon are hours and minutes, whereas a fraction behind them, as in 7:30.25,
  // has already made them minutes and seconds above.
  if (Scan(s, "d:d", v) == 2) return set(v[0], v[1], 0, 0);
  if (Scan(s, "d", v) == 1) return set(0, 0, v[0], 0);
  if (Scan(s, ".d", v) == 1) return set(0, 0, 0, Fraction(text, v[0]));
}
