/*
 * Fills a timecode from a clock time or from text, does carrying arithmetic on it and turns it
 * back into either form. Each field is a small integer of its own, so sums and differences carry
 * or borrow from frames up to hours, using the frame count of the left operand's rate. Conversions
 * between frames and hundredths go through the tables built in the header. Parse accepts a
 * complete, in-range text or changes nothing, while Load takes what fields it finds. Neither
 * touches the rate.
 */
#include "core/Timecode.h"

#include <algorithm>
#include <charconv>
#include <regex>

#include "core/Printf.h"
#include "core/Scan.h"

namespace {

// The pattern is compiled on the first call and shared by later ones, since building a std::regex
// costs far more than matching a short text.
const std::regex& TimecodePattern() {
  static const std::regex pattern(CTimecode::c_regex_pattern);
  return pattern;
}

// `any` is the field's wildcard, 24 for hours and 60 for minutes and seconds; the separator
// follows "XX" just as it follows a number.
std::string Field(uint8_t value, uint8_t any, const char* separator) {
  if (value == any) return std::string("XX") + separator;
  return strfmt::Printf("%02u%s", static_cast<unsigned>(value), separator);
}

// The low 8 bits of a "%u" read at `pos`, or `fallback` when nothing reads.
uint8_t Read(const std::string& text, std::size_t pos, uint8_t fallback) {
  uint32_t value = 0;
  return scan::Unsigned(text, pos, value) ? static_cast<uint8_t>(value) : fallback;
}

}  // namespace

// Pins the rounding at compile time: frame 3 at rate 24 begins at (3 * 100 + 12) / 24 = 13, and
// frame 2 at rate 30 at (2 * 100 + 15) / 30 = 7.
static_assert(CTimecode::i_24fps[3] == 13 && CTimecode::i_24fps[12] == 50 && CTimecode::i_24fps[23] == 96);
static_assert(CTimecode::i_30fps[2] == 7 && CTimecode::i_30fps[29] == 97);
static_assert(CTimecode::i_huns_to_30fps[99] == 29 && CTimecode::i_huns_to_24fps[99] == 23);

// The cap at 99 keeps the index inside the 100-entry table; 50 hundredths give frame 50 * 30 / 100
// = 15.
CTimecode::CTimecode(const CTime& time)
    : m_hour(static_cast<uint8_t>(time.GetHour())),
      m_minute(static_cast<uint8_t>(time.GetMinute())),
      m_second(static_cast<uint8_t>(time.GetSecond())),
      m_frame(i_huns_to_30fps[std::min(time.GetHundreds(), 99u)]) {}

CTimecode::CTimecode(const std::string& text) { Parse(text); }

void CTimecode::SetFrame(uint8_t frame) {
  if (frame <= 29) m_frame = frame;
}

unsigned int CTimecode::GetNumberOfFrames(TTimecodeFps fps) {
  switch (fps) {
    case TIMECODE_FPS_24: return 24;
    case TIMECODE_FPS_25: return 25;
    default: return 30;
  }
}

// The increments and decrements stop at the end of their field and never carry into a neighbour.
// An hour of 24 ("any") stays put here, but DecrementHours turns it into 23.
void CTimecode::IncrementHours() {
  if (m_hour <= 22) ++m_hour;
}
void CTimecode::IncrementMinutes() {
  if (m_minute <= 58) ++m_minute;
}
void CTimecode::IncrementSeconds() {
  if (m_second <= 58) ++m_second;
}
void CTimecode::IncrementFrames() {
  if (m_frame <= 28) ++m_frame;
}
void CTimecode::DecrementHours() {
  if (m_hour > 0) --m_hour;
}
void CTimecode::DecrementMinutes() {
  if (m_minute > 0) --m_minute;
}
void CTimecode::DecrementSeconds() {
  if (m_second > 0) --m_second;
}
void CTimecode::DecrementFrames() {
  if (m_frame > 0) --m_frame;
}

CTimecode& CTimecode::operator+=(const CTimecode& other) {
  const auto count = static_cast<uint8_t>(GetNumberOfFrames(m_fps));
  m_frame = static_cast<uint8_t>(m_frame + other.m_frame);
  m_second = static_cast<uint8_t>(m_second + other.m_second);
  m_minute = static_cast<uint8_t>(m_minute + other.m_minute);
  m_hour = static_cast<uint8_t>(m_hour + other.m_hour);
  // A single subtraction may not be enough: at rate 24, frames 29 + 29 = 58 go to 34 and then 10,
  // carrying two seconds.
  while (m_frame >= count) {
    m_frame = static_cast<uint8_t>(m_frame - count);
    m_second = static_cast<uint8_t>(m_second + 1);
  }
  // Each quotient must be carried before its field is reduced, and seconds settled before minutes.
  // At rate 30, 23:59:59:20 plus 15 frames becomes 00:00:00:05.
  m_minute = static_cast<uint8_t>(m_minute + m_second / 60);
  m_second = static_cast<uint8_t>(m_second % 60);
  m_hour = static_cast<uint8_t>(m_hour + m_minute / 60);
  m_minute = static_cast<uint8_t>(m_minute % 60);
  m_hour = static_cast<uint8_t>(m_hour % 24);
  return *this;
}

CTimecode& CTimecode::operator-=(const CTimecode& other) {
  const auto count = static_cast<uint8_t>(GetNumberOfFrames(m_fps));
  unsigned borrow = 0;
  if (m_frame < other.m_frame) {
    m_frame = static_cast<uint8_t>(m_frame + count);
    borrow = 1;
  }
  m_frame = static_cast<uint8_t>(m_frame - other.m_frame);
  // Subtracts one field along with the borrow left by the field below, so the calls must run from
  // seconds up to hours. At rate 30, 00:00:00:00 minus one frame gives 23:59:59:29; the borrow
  // left after the hours is dropped.
  auto step = [&borrow](uint8_t& mine, uint8_t theirs, unsigned wrap) {
    const unsigned owed = theirs + borrow;
    borrow = 0;
    if (mine < owed) {
      mine = static_cast<uint8_t>(mine + wrap);
      borrow = 1;
    }
    mine = static_cast<uint8_t>(mine - owed);
  };
  step(m_second, other.m_second, 60);
  step(m_minute, other.m_minute, 60);
  step(m_hour, other.m_hour, 24);
  return *this;
}

CTimecode::operator CTime() const {
  CTime time(m_hour, m_minute, m_second);
  const unsigned last = GetNumberOfFrames(m_fps) - 1;
  // Without this cap a frame of 24 to 29 would index past the 24 entries of i_24fps.
  const unsigned frame = std::min<unsigned>(m_frame, last);
  unsigned hundredths = 0;
  switch (m_fps) {
    case TIMECODE_FPS_24: hundredths = i_24fps[frame]; break;
    case TIMECODE_FPS_25: hundredths = 4 * frame; break;
    default: hundredths = i_30fps[frame]; break;
  }
  time.SetHundreds(hundredths);
  return time;
}

std::string CTimecode::GetString() const {
  return Field(m_hour, 24, ":") + Field(m_minute, 60, ":") + Field(m_second, 60, ":") +
         strfmt::Printf("%02u", static_cast<unsigned>(m_frame));
}

// Text without a separator changes nothing, and "10:30" sets hour and minute but returns before
// second and frame, which keep their earlier values.
void CTimecode::Load(const std::string& text) {
  const std::size_t first = text.find_first_of("-:");
  if (first == std::string::npos) return;
  m_hour = Read(text, 0, 24);
  m_minute = Read(text, first + 1, 60);
  const std::size_t second = text.find_first_of("-:", first + 1);
  if (second == std::string::npos) return;
  m_second = Read(text, second + 1, 60);
  const std::size_t third = text.find_first_of("-:.", second + 1);
  if (third == std::string::npos) return;
  m_frame = Read(text, third + 1, 0);
}

bool CTimecode::Parse(const std::string& text) {
  std::smatch match;
  // The whole text has to match, so extra characters at either end make it fail before a field is
  // written.
  if (!std::regex_match(text, match, TimecodePattern())) return false;
  // The groups are plain decimal numbers within range, whichever separators the text used.
  auto group = [&match](std::size_t i) {
    unsigned value = 0;
    std::from_chars(&*match[i].first, &*match[i].first + match[i].length(), value);
    return static_cast<uint8_t>(value);
  };
  m_hour = group(1);
  m_minute = group(2);
  m_second = group(3);
  m_frame = group(4);
  return true;
}
