#pragma once
// Helpers the personality records share in carrying out edit commands on their lists.
#include <cmath>

#include "core/Arg.h"

namespace persedit {

// Distances and positions of move commands travel as floats and are truncated; a value that is
// not a number or beyond the int range gives 0.
inline int Truncated(const CArg& argument) {
  const float value = static_cast<float>(argument);
  if (!std::isfinite(value) || value > 2.0e9f || value < -2.0e9f) return 0;
  return static_cast<int>(value);
}

}  // namespace persedit
