/*
 * Paces a loop at a given rate: Pre marks the start of a frame, and Post measures the work done
 * and sleeps for what is left of the period. The two share a surplus in milliseconds that carries
 * timing errors into the next frame, so they must be called in turn. Clock, sleep and log are
 * hooks, with the application's clock and SDL as defaults.
 */
#include "app/Schedular.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/App.h"

namespace {

constexpr int32_t c_max_sleep_ms = 100;
constexpr int32_t c_max_surplus_ms = 5000;

// Casting a double outside the int32_t range is undefined, so it is clamped first. A rate of 0
// gives an infinite period, which becomes 2147483647.
int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  value = std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(value);  // truncation toward zero
}

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::string FormatRate(float rate) {
  if (std::isnan(rate)) return std::signbit(rate) ? "-nan" : "nan";
  if (std::isinf(rate)) return rate < 0 ? "-inf" : "inf";
  char text[64];
  // Nine significant digits are enough to tell any two floats apart; 30 still prints as "30".
  std::snprintf(text, sizeof text, "%.*g", 9, static_cast<double>(rate));
  return text;
}

CSchedularCore::CSchedularCore(float rate, bool logs, TSchedularHooks hooks)
    : m_average(20), m_period(1000.0f / rate), m_logs(logs), m_hooks(std::move(hooks)) {
  if (!m_hooks.fetch) {
    m_hooks.fetch = [](CClock& out) {
      if (!CApp::HasClock()) return false;
      CApp::FetchLocalTime();
      return CApp::GetClock(out);
    };
    CApp::GetClock(m_frame_end);
  }
  if (!m_hooks.sleep) m_hooks.sleep = [](uint32_t ms) { SDL_Delay(ms); };
  if (!m_hooks.log) m_hooks.log = [](const std::string& text) { CApp::Log("Schedular", text, 1); };
  m_surplus = ToInt32(m_period);
  if (m_logs) m_hooks.log("Schedular set to " + FormatRate(rate) + " Hz");
}

CSchedularCore::~CSchedularCore() {
  if (m_logs) m_hooks.log("Schedular average was " + FormatRate(GetAverageRate()) + " Hz");
}

float CSchedularCore::GetAverageRate() {
  float average = m_average.GetAverage();
  // The average is in seconds per frame, so 0.025 gives 40 Hz; with no positive average the result
  // is 0.
  return average > 0 ? 1.0f / average : 0.0f;
}

void CSchedularCore::Pre() {
  if (!m_hooks.fetch(m_frame_start)) return;
  if (m_slept > 0)
    m_surplus = Clamp32(int64_t(m_surplus) + int64_t(m_frame_start.GetMilisecondsLapsed(m_frame_end)) - m_slept);
  else
    m_surplus = ToInt32(float(m_surplus) - m_period);
  // By date and time, so that a frame across midnight measures what it took.
  if (m_has_previous)
    m_average.Insert(static_cast<float>(m_frame_start.GetMilisecondsLapsed(m_previous_start)) / 1000.0f);
  m_has_previous = true;
  m_previous_start = m_frame_start;
}

// Forgets the previous frame, so a pause does not enter the average. The next Pre subtracts one
// period from the surplus set here, which leaves about 0.
void CSchedularCore::Resume() {
  m_slept = 0;
  m_remaining = 0;
  m_surplus = ToInt32(m_period);
  m_has_previous = false;
}

void CSchedularCore::Post() {
  if (!m_hooks.fetch(m_frame_end)) return;
  const int64_t work = m_frame_end.GetMilisecondsLapsed(m_frame_start);
  m_remaining = ToInt32(m_period - static_cast<float>(work));
  if (m_remaining <= 0) {
    m_surplus = Clamp32(int64_t(m_surplus) - m_remaining);
    m_slept = m_remaining;
  } else if (m_remaining < m_surplus) {
    m_surplus -= m_remaining;
    m_remaining = 0;
    m_slept = 0;
  } else {
    // With a period of 40 ms, 10 ms of work and no surplus, this sleeps 30. If 32 ms then pass,
    // Pre sets the surplus to 2, and the same work next time sleeps 28.
    const int32_t d = Clamp32(int64_t(m_remaining) - m_surplus);
    m_surplus = 0;
    m_slept = d;
    m_remaining = d;
    if (d == 0) return;
    if (d > c_max_sleep_ms && m_logs) m_hooks.log("EMERGENCY, delay = " + std::to_string(d) + " Ms");
    m_hooks.sleep(static_cast<uint32_t>(std::min(d, c_max_sleep_ms)));
  }
  // Drops a large backlog, so that the loop does not run on without sleep to work it off.
  if (m_surplus > c_max_surplus_ms) {
    m_surplus = 0;
    if (m_logs) m_hooks.log("Surplus reset to 0 miliseconds");
  }
}
