#pragma once
// The diagram's building budget with its clock stopped at one moment: what the budget decides then
// follows from the times a test sets alone, however long the test takes (with the clock stopped, a
// frame's budget never runs out, so a slow machine spreads no building over more frames).
#include <chrono>

#include "screens/AreaDiagramHelpers.h"

struct BudgetClockStopped {
  static std::chrono::steady_clock::time_point& At() {
    static std::chrono::steady_clock::time_point at;
    return at;
  }
  explicit BudgetClockStopped(std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now()) {
    At() = at;
    diagram::BudgetClock() = [] { return At(); };
  }
  ~BudgetClockStopped() { diagram::BudgetClock() = &std::chrono::steady_clock::now; }
  BudgetClockStopped(const BudgetClockStopped&) = delete;
  BudgetClockStopped& operator=(const BudgetClockStopped&) = delete;
};
