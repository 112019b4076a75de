#pragma once
// A set of weekdays with a time of day, as used by timed events.
#include <cstdint>
#include <string>

#include "core/Date.h"
#include "core/Time.h"

class CWeekdayAndTime {
 public:
  static constexpr uint8_t c_mask_everyday = 127;
  static constexpr uint8_t c_mask_weekdays = 62;
  static constexpr uint8_t c_mask_weekend = 65;

  CWeekdayAndTime() = default;
  CWeekdayAndTime(const CWeekdayAndTime&) = default;
  CWeekdayAndTime& operator=(const CWeekdayAndTime&) = default;
  // The time, and the weekday of the date as the only day.
  explicit CWeekdayAndTime(const CDateAndTime& date_and_time);
  virtual ~CWeekdayAndTime() = default;

  virtual void SetTime(const CTime& time) { m_time = time; }
  const CTime& GetTime() const { return m_time; }
  uint8_t GetDayMask() const { return m_day_mask; }

  // Days outside Sunday..Saturday are ignored (and read as not set).
  void SetDay(TDayOfWeek day);
  void EnableDay(TDayOfWeek day, bool enable);
  bool GetDay(TDayOfWeek day) const;

  // False when no day is shared; otherwise the times' wildcard match.
  bool CompareX(const CWeekdayAndTime& other) const;

  // "Everyday 08:30:00", "Monday 08:30:00", "MoWeFr 08:30:00".
  std::string GetString() const;
  std::string GetLabel() const { return GetString(); }
  // Always the two-letter days: "MoFr 08:30:00"; read back by ParseTechnical.
  std::string GetStringTechnical() const;
  std::string GetLabelTechnical() const { return GetStringTechnical(); }
  // The day part of the technical form.
  std::string AddDays() const;
  // A blank and the time's text.
  std::string AddTime() const;
  // Reads the technical form (or a keyword such as "Weekend"); the time is read as CTime::Parse
  // reads it, which may throw CBadLexicalCast.
  void ParseTechnical(const char* text);
  void ParseTechnical(const std::string& text) { ParseTechnical(text.c_str()); }

 private:
  CTime m_time;
  uint8_t m_day_mask = 0;
};
