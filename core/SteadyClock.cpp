/*
 * Holds the one shared program clock, built on first use.
 */
#include "core/SteadyClock.h"

const CSteadyClock& CSteadyClock::System() {
  static const CSteadyClock clock;
  return clock;
}
