#pragma once
// Integer screen position; a plain value.
#include <cstdint>
#include <string>

class CPoint {
 public:
  CPoint() = default;
  CPoint(int x, int y) : m_x(x), m_y(y) {}
  CPoint(const CPoint&) = default;
  CPoint& operator=(const CPoint&) = default;

  int GetX() const { return m_x; }
  int GetY() const { return m_y; }

  CPoint operator+(const CPoint& other) const;
  CPoint operator-(const CPoint& other) const;
  CPoint& operator+=(const CPoint& other);
  CPoint& operator-=(const CPoint& other);
  // A divisor of 0 leaves the point as it is.
  CPoint operator/(int n) const;
  bool operator==(const CPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }
  bool operator!=(const CPoint& other) const { return !(*this == other); }

  // Chebyshev distance: the larger of the two coordinate differences.
  uint32_t Distance(const CPoint& other) const;
  // "x:y" with both coordinates printed as unsigned 32-bit numbers.
  std::string ToString() const;

 private:
  int m_x = 0;
  int m_y = 0;
};
