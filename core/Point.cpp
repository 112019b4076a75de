/*
 * Adds, subtracts and divides points one coordinate at a time, forming sums and differences in 64
 * bits and cutting them back to 32, so that INT_MAX + 1 becomes INT_MIN.
 */
#include "core/Point.h"

#include <climits>

namespace {

// Two's-complement wrap instead of signed overflow.
int Wrap(int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); }

uint32_t AbsDifference(int a, int b) {
  // The widest gap, INT_MAX - INT_MIN = 4294967295, still fits the unsigned result.
  int64_t d = static_cast<int64_t>(a) - b;
  return static_cast<uint32_t>(d < 0 ? -d : d);
}

}  // namespace

CPoint CPoint::operator+(const CPoint& other) const {
  return CPoint(Wrap(int64_t{m_x} + other.m_x), Wrap(int64_t{m_y} + other.m_y));
}

CPoint CPoint::operator-(const CPoint& other) const {
  return CPoint(Wrap(int64_t{m_x} - other.m_x), Wrap(int64_t{m_y} - other.m_y));
}

CPoint& CPoint::operator+=(const CPoint& other) { return *this = *this + other; }

CPoint& CPoint::operator-=(const CPoint& other) { return *this = *this - other; }

CPoint CPoint::operator/(int n) const {
  if (n == 0) return *this;
  // INT_MIN / -1 has no int result and would be undefined, so INT_MIN stays.
  auto divide = [n](int v) { return (v == INT_MIN && n == -1) ? v : v / n; };
  return CPoint(divide(m_x), divide(m_y));
}

uint32_t CPoint::Distance(const CPoint& other) const {
  uint32_t dx = AbsDifference(m_x, other.m_x);
  uint32_t dy = AbsDifference(m_y, other.m_y);
  return dx > dy ? dx : dy;
}

std::string CPoint::ToString() const {
  // A coordinate of -1 prints as 4294967295.
  return std::to_string(static_cast<uint32_t>(m_x)) + ":" + std::to_string(static_cast<uint32_t>(m_y));
}
