#pragma once
// A film or video timecode hh:mm:ss:ff at 24, 25 or 30 frames a second. Hour 24, minute 60 and
// second 60 stand for "any" and are written "XX".
#include <array>
#include <cstdint>
#include <string>

#include "core/Time.h"

enum TTimecodeFps : uint32_t {
  TIMECODE_FPS_24 = 0,
  TIMECODE_FPS_25 = 1,
  TIMECODE_FPS_30_DROP = 2,
  TIMECODE_FPS_30 = 3,
};

namespace timecode_tables {

template <std::size_t N>
constexpr std::array<uint8_t, N> Table(unsigned mul, unsigned add, unsigned div) {
  std::array<uint8_t, N> t{};
  for (unsigned i = 0; i < N; ++i) t[i] = static_cast<uint8_t>((i * mul + add) / div);
  return t;
}

}  // namespace timecode_tables

class CTimecode {
 public:
  // Hours 0..23, minutes and seconds 0..59, frames 0..29; each separator ':', '.' or '-'.
  static constexpr const char* c_regex_pattern =
      R"(\b(2[0-3]|[01]?[0-9])[\:\.\-]([012345]?[0-9])[\:\.\-]([012345]?[0-9])[\:\.\-]([012]?[0-9])\b)";
  // Hundredth at which each frame begins, rounded half up; and the frame of each hundredth.
  static constexpr std::array<uint8_t, 24> i_24fps = timecode_tables::Table<24>(100, 12, 24);
  static constexpr std::array<uint8_t, 30> i_30fps = timecode_tables::Table<30>(100, 15, 30);
  static constexpr std::array<uint8_t, 100> i_huns_to_30fps = timecode_tables::Table<100>(30, 0, 100);
  static constexpr std::array<uint8_t, 100> i_huns_to_24fps = timecode_tables::Table<100>(24, 0, 100);

  CTimecode() = default;
  // Rate 30, the frame taken from the time's hundredths.
  explicit CTimecode(const CTime& time);
  // 00:00:00:00 at rate 30, then Parse.
  explicit CTimecode(const std::string& text);

  uint8_t GetHour() const { return m_hour; }
  uint8_t GetMinute() const { return m_minute; }
  uint8_t GetSecond() const { return m_second; }
  uint8_t GetFrame() const { return m_frame; }
  TTimecodeFps GetFps() const { return m_fps; }
  void SetHour(uint8_t hour) { m_hour = hour; }
  void SetMinute(uint8_t minute) { m_minute = minute; }
  void SetSecond(uint8_t second) { m_second = second; }
  // Frames above 29 are ignored.
  void SetFrame(uint8_t frame);
  void SetFps(TTimecodeFps fps) { m_fps = fps; }
  static unsigned int GetNumberOfFrames(TTimecodeFps fps);

  void IncrementHours();
  void IncrementMinutes();
  void IncrementSeconds();
  void IncrementFrames();
  void DecrementHours();
  void DecrementMinutes();
  void DecrementSeconds();
  void DecrementFrames();
  bool IncrementMinutesPossible() const { return m_minute <= 58; }
  bool IncrementSecondsPossible() const { return m_second <= 58; }
  bool IncrementFramesPossible() const { return m_frame <= 28; }
  bool DecrementMinutesPossible() const { return m_minute > 0; }
  bool DecrementSecondsPossible() const { return m_second > 0; }
  bool DecrementFramesPossible() const { return m_frame > 0; }

  bool operator==(const CTimecode& other) const = default;
  // Ordered by hour, minute, second and frame; the rate plays no part.
  bool operator<(const CTimecode& other) const { return Key() < other.Key(); }
  bool operator>(const CTimecode& other) const { return Key() > other.Key(); }
  bool operator<=(const CTimecode& other) const { return Key() <= other.Key(); }
  bool operator>=(const CTimecode& other) const { return Key() >= other.Key(); }

  // Field by field with carries at this timecode's rate; wraps around midnight.
  CTimecode& operator+=(const CTimecode& other);
  CTimecode& operator-=(const CTimecode& other);

  // A frame past the rate's last frame converts as the last frame.
  operator CTime() const;

  // "hh:mm:ss:ff".
  std::string GetString() const;
  // Reads "h:m[:s[:f]]" ('-' may stand for ':', and '.' before the frame); unread fields take
  // their "any" value (frame 0).
  void Load(const std::string& text);
  // Only a text matching c_regex_pattern is read (any of its separators); false leaves the value.
  bool Parse(const std::string& text);

 private:
  uint32_t Key() const {
    return (static_cast<uint32_t>(m_hour) << 24) | (static_cast<uint32_t>(m_minute) << 16) |
           (static_cast<uint32_t>(m_second) << 8) | m_frame;
  }

  uint8_t m_hour = 0;
  uint8_t m_minute = 0;
  uint8_t m_second = 0;
  uint8_t m_frame = 0;
  TTimecodeFps m_fps = TIMECODE_FPS_30;
};
