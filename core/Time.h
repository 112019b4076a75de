#pragma once
// CTime: a time of day or a signed duration. Hours, minutes and seconds each have a wildcard
// value (24, 60, 60) shown as "XX". Arithmetic and ordering work on signed seconds.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Quotient.h"

using THour = uint32_t;
using TMinute = uint32_t;

class CTime {
 public:
  static constexpr THour c_any_hour = 24;
  static constexpr TMinute c_any_minute = 60;
  static constexpr TMinute c_any_second = 60;

  CTime() = default;
  CTime(unsigned char h, unsigned char m, unsigned char s);
  // From signed seconds; a value that is not finite gives 00:00:00.000, positive, and hours beyond
  // 32 bits saturate.
  explicit CTime(double seconds);
  // The time of day of an instant (wall-clock fields as they stand), milliseconds truncated.
  explicit CTime(std::chrono::sys_time<std::chrono::microseconds> instant);
  // The local time of day of the file's last modification; the default time when it cannot be read.
  explicit CTime(const std::filesystem::path& file);
  // The default time, then StringToTime (which may throw CBadLexicalCast).
  explicit CTime(const std::string& text);

  bool operator==(const CTime& other) const;
  bool operator!=(const CTime& other) const { return !(*this == other); }
  bool CompareX(const CTime& other) const;
  bool InSameSecond(const CTime& other) const;
  bool operator<(const CTime& other) const { return CastToDouble() < other.CastToDouble(); }
  bool operator>(const CTime& other) const { return CastToDouble() > other.CastToDouble(); }
  bool operator<=(const CTime& other) const { return CastToDouble() <= other.CastToDouble(); }
  bool operator>=(const CTime& other) const { return CastToDouble() >= other.CastToDouble(); }
  bool operator<(const double& seconds) const { return *this < CTime(seconds); }

  double CastToDouble() const;
  uint32_t CastToUnsigned() const;
  int64_t GetTotalMs() const;
  int64_t GetMilisecondsLapsed(const CTime& earlier) const;
  int64_t GetSecondsLapsed(const CTime& earlier) const;
  void ConvertFromMiliseconds(unsigned int ms);
  // The same from an unsigned 32-bit count stored in native byte order at `data`.
  void LoadEmbedded(const void* data);

  CTime operator+(const CTime& other) const { return CTime(CastToDouble() + other.CastToDouble()); }
  CTime operator-(const CTime& other) const { return CTime(CastToDouble() - other.CastToDouble()); }
  CTime operator*(const CTime& other) const { return CTime(CastToDouble() * other.CastToDouble()); }
  CTime& operator+=(const CTime& other) { return *this = *this + other; }
  CTime& operator-=(const CTime& other) { return *this = *this - other; }
  CTime& operator/=(const CTime& other) { return *this = CTime(IeeeQuotient(CastToDouble(), other.CastToDouble())); }
  CTime& operator*=(double factor) { return *this = CTime(CastToDouble() * factor); }

  THour GetHour() const { return m_hour; }
  TMinute GetMinute() const { return m_minute; }
  TMinute GetSecond() const { return m_second; }
  unsigned short GetMiliseconds() const { return m_miliseconds; }
  bool GetPositive() const { return m_positive; }
  unsigned int GetHundreds() const { return m_miliseconds / 10u; }
  void SetHour(THour hour) { m_hour = hour; }
  void SetMinute(TMinute minute) { m_minute = minute; }
  void SetSecond(TMinute second) { m_second = second; }
  void SetHundreds(unsigned int hundreds) { m_miliseconds = static_cast<unsigned short>(hundreds * 10u); }
  void SetMiliseconds(unsigned short ms);

  TMinute IncrementMinutes();
  TMinute IncrementSeconds();
  TMinute DecrementMinutes();
  TMinute DecrementSeconds();
  void IncrementHundreds();
  // Steps down by 10 ms, stopping at 0.
  unsigned short DecrementHundreds();
  bool IncrementMinutesPossible() const { return m_minute < 59; }
  bool IncrementSecondsPossible() const { return m_second < 59; }
  bool IncrementHundredsPossible() const { return m_miliseconds < 990; }
  bool DecrementMinutesPossible() const { return m_minute > 0; }
  bool DecrementSecondsPossible() const { return m_second > 0; }
  bool DecrementHundredsPossible() const { return m_miliseconds != 0; }
  bool IsPm() const { return m_hour > 11; }

  // The stored form "HH-MM-SS-hh", "-" in front when negative, "XX" for wildcards.
  std::string GetString() const;
  bool Load(const std::string& text);
  std::string GetLabel24(bool hours, bool seconds, bool hundredths) const;
  std::string GetLabel12(bool hours, bool seconds, bool hundredths) const;
  std::string GetStringSmart() const;
  // "HH:MM:SS", with ".hh" when asked; no sign.
  std::string GetString(bool hundredths) const;
  // StringToTime of a zero-terminated text; null counts as empty.
  void Parse(const char* text);
  // The lenient reader; may throw CBadLexicalCast for the "m", "h" and "h..s" forms.
  void StringToTime(const std::string& text);
  void ParseS(const std::string& text);
  void ParseM(const std::string& text);
  void ParseH(const std::string& text);
  void ParseMS(const std::string& text);
  void ParseHMS(const std::string& text);

 private:
  THour m_hour = 0;
  TMinute m_minute = 0;
  TMinute m_second = 0;
  unsigned short m_miliseconds = 0;
  bool m_positive = true;
};
