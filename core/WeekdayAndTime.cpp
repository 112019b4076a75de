/*
 * Keeps a set of weekdays as a bit mask, one bit per day from Sunday in bit 0, beside a time of
 * day. Matching needs a shared day bit first and then a matching time. The text forms put the days
 * before a blank and the time, and ParseTechnical reads them in that order.
 */
#include "core/WeekdayAndTime.h"

#include <bit>
#include <cctype>
#include <cstring>

namespace {

constexpr int c_days = 7;

// A day out of range gives an empty mask, so EnableDay leaves the set alone and GetDay answers
// false.
uint8_t Bit(TDayOfWeek day) { return day < c_days ? static_cast<uint8_t>(1u << day) : 0; }

}  // namespace

CWeekdayAndTime::CWeekdayAndTime(const CDateAndTime& date_and_time) : m_time(date_and_time.GetTime()) {
  CDate date = date_and_time.GetDate();
  m_day_mask = Bit(date.GetDayOfWeek());
}

void CWeekdayAndTime::SetDay(TDayOfWeek day) {
  // Without the check, a day out of range would clear the whole set, since Bit returns 0 for it.
  if (day < c_days) m_day_mask = Bit(day);
}

void CWeekdayAndTime::EnableDay(TDayOfWeek day, bool enable) {
  if (enable)
    m_day_mask = static_cast<uint8_t>(m_day_mask | Bit(day));
  else
    m_day_mask = static_cast<uint8_t>(m_day_mask & ~Bit(day));
}

bool CWeekdayAndTime::GetDay(TDayOfWeek day) const { return (m_day_mask & Bit(day)) != 0; }

bool CWeekdayAndTime::CompareX(const CWeekdayAndTime& other) const {
  if ((m_day_mask & other.m_day_mask) == 0) return false;
  return m_time.CompareX(other.m_time);
}

std::string CWeekdayAndTime::AddDays() const {
  std::string days;
  for (int d = 0; d < c_days; ++d)
    if (m_day_mask & (1u << d)) days.append(c_strings_day_of_week[d], 2);
  return days;
}

std::string CWeekdayAndTime::AddTime() const { return " " + m_time.GetString(false); }

std::string CWeekdayAndTime::GetString() const {
  std::string days;
  switch (m_day_mask) {
    case c_mask_everyday: days = "Everyday"; break;
    case c_mask_weekdays: days = "Weekdays"; break;
    case c_mask_weekend: days = "Weekend"; break;
    case 0: days = "Never"; break;
    default:
      // Mask 2 has a single bit, at index 1, and gives "Monday"; mask 42 has bits 1, 3 and 5 and
      // gives "MoWeFr".
      days = std::popcount(m_day_mask) == 1 ? std::string(c_strings_day_of_week[std::countr_zero(m_day_mask)])
                                            : AddDays();
  }
  return days + AddTime();
}

std::string CWeekdayAndTime::GetStringTechnical() const { return AddDays() + AddTime(); }

void CWeekdayAndTime::ParseTechnical(const char* text) {
  m_day_mask = 0;
  if (!text) text = "";
  struct Keyword {
    const char* word;
    uint8_t mask;
  } const keywords[] = {{"Everyday", c_mask_everyday}, {"Weekend", c_mask_weekend}, {"Weekdays", c_mask_weekdays},
                        {"Never", 0}};
  bool keyword_found = false;
  // Keywords come before the letter pairs, otherwise "Weekend" would be read as "We", Wednesday.
  for (const Keyword& k : keywords) {
    const std::size_t length = std::strlen(k.word);
    if (std::strncmp(text, k.word, length) == 0) {
      m_day_mask = k.mask;
      text += length;
      keyword_found = true;
      break;
    }
  }
  while (!keyword_found && std::isalpha(static_cast<unsigned char>(*text))) {
    int matched = -1;
    for (int d = 0; d < c_days && matched < 0; ++d)
      if (text[1] != '\0' && std::strncmp(text, c_strings_day_of_week[d], 2) == 0) matched = d;
    if (matched >= 0) {
      m_day_mask = static_cast<uint8_t>(m_day_mask | (1u << matched));
      text += 2;
    } else {
      // Skipping one letter at a time lets a full name work: "Monday" matches "Mo", and no pair in
      // the rest names a day.
      ++text;
    }
  }
  if (*text == ' ') ++text;
  m_time.Parse(text);
}
