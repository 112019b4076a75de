#pragma once
// Division of floating-point numbers where the divisor may be zero: the result IEEE arithmetic
// gives (an infinity of the right sign, or NaN for 0 / 0), without the division by zero that C++
// leaves undefined.
#include <cmath>
#include <concepts>
#include <limits>

template <std::floating_point T>
T IeeeQuotient(T x, T divisor) {
  if (divisor != 0) return x / divisor;
  if (x == 0 || std::isnan(x)) return std::numeric_limits<T>::quiet_NaN();
  const T infinity = std::numeric_limits<T>::infinity();
  return std::signbit(x) == std::signbit(divisor) ? infinity : -infinity;
}
