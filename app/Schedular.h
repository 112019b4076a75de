#pragma once
// Frame pacers: keep a loop at a fixed rate by sleeping for what is left of each period, minus
// the lateness earlier frames have run up. CSchedular paces the engine thread and logs;
// CSchedular2 paces the user-interface loop and logs nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "core/Average.h"
#include "core/Date.h"

// Where a pacer reads the time, how it sleeps and where it logs. Left empty, the program's clock
// is set from the local time and read, SDL_Delay sleeps and CApp::Log logs; tests give their own.
struct TSchedularHooks {
  std::function<bool(CClock&)> fetch;  // fills the clock with "now"; false when no time can be had
  std::function<void(uint32_t)> sleep;  // milliseconds
  std::function<void(const std::string&)> log;
};

// The arithmetic both pacers share.
class CSchedularCore {
 public:
  CSchedularCore(float rate, bool logs, TSchedularHooks hooks);
  ~CSchedularCore();
  CSchedularCore(const CSchedularCore&) = delete;
  CSchedularCore& operator=(const CSchedularCore&) = delete;

  void Pre();
  void Post();
  float GetDelta() const { return m_period / 1000.0f; }
  // After the loop waited outside the pacer: the next frame starts afresh, the wait counted neither
  // as lateness nor as surplus, and left out of the average.
  void Resume();

  int32_t GetSurplus() const { return m_surplus; }
  int32_t GetSlept() const { return m_slept; }
  int32_t GetRemaining() const { return m_remaining; }
  // 1 / the average time from one frame's start to the next's, counting only frames that follow
  // one at the rate (not the first, nor the first after a wait); 0 when that average is not above 0.
  float GetAverageRate();

 private:
  CAverage m_average;
  float m_period;
  // The start of the frame before, when the next frame follows it at the rate.
  CClock m_previous_start;
  bool m_has_previous = false;
  CClock m_frame_start;
  CClock m_frame_end;
  int32_t m_slept = 0;
  int32_t m_remaining = 0;
  int32_t m_surplus;
  bool m_logs;
  TSchedularHooks m_hooks;
};

// The engine thread's pacer.
class CSchedular {
 public:
  explicit CSchedular(float rate, TSchedularHooks hooks = {}) : m_core(rate, true, std::move(hooks)) {}
  void Pre() { m_core.Pre(); }
  void Post() { m_core.Post(); }
  float GetDelta() const { return m_core.GetDelta(); }
  const CSchedularCore& GetCore() const { return m_core; }
  CSchedularCore& GetCore() { return m_core; }

 private:
  CSchedularCore m_core;
};

// The user-interface loop's pacer.
class CSchedular2 {
 public:
  explicit CSchedular2(float rate, TSchedularHooks hooks = {}) : m_core(rate, false, std::move(hooks)) {}
  void Pre() { m_core.Pre(); }
  void Post() { m_core.Post(); }
  float GetDelta() const { return m_core.GetDelta(); }
  const CSchedularCore& GetCore() const { return m_core; }
  CSchedularCore& GetCore() { return m_core; }

 private:
  CSchedularCore m_core;
};

// A rate as the log writes it: "%.9g", with "nan"/"inf" (signed) for values that are not finite.
std::string FormatRate(float rate);
