/*
 * Keeps a two-axis position and its arithmetic. The sum and difference operators build their
 * result through the two-argument constructor, which clamps each axis, while scaling and the
 * in-place operators write the fields directly and can leave the range. Restrict brings such a
 * value back. Both Print forms use one text format, which the stream operators share.
 */
#include "core/Coordinate.h"

#include <algorithm>
#include <cmath>

#include "core/Printf.h"

namespace {

float Clamp(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

CCoordinate::CCoordinate(float x, float y) : m_x(Clamp(x)), m_y(Clamp(y)) {}

void CCoordinate::SetX(float x) { m_x = Clamp(x); }
void CCoordinate::SetY(float y) { m_y = Clamp(y); }

void CCoordinate::Restrict() {
  m_x = Clamp(m_x);
  m_y = Clamp(m_y);
}

CCoordinate CCoordinate::operator+(const CCoordinate& other) const { return {m_x + other.m_x, m_y + other.m_y}; }
CCoordinate CCoordinate::operator-(const CCoordinate& other) const { return {m_x - other.m_x, m_y - other.m_y}; }

CCoordinate& CCoordinate::operator+=(const CCoordinate& other) {
  m_x += other.m_x;
  m_y += other.m_y;
  return *this;
}

CCoordinate& CCoordinate::operator-=(const CCoordinate& other) {
  m_x -= other.m_x;
  m_y -= other.m_y;
  return *this;
}

CCoordinate CCoordinate::operator*(float factor) const {
  // Fills a default coordinate directly because the two-argument constructor would clamp the
  // product: 0.5 * 3 stays 1.5.
  CCoordinate result;
  result.m_x = m_x * factor;
  result.m_y = m_y * factor;
  return result;
}

CCoordinate& CCoordinate::operator*=(float factor) {
  m_x *= factor;
  m_y *= factor;
  return *this;
}

CCoordinate& CCoordinate::operator/=(float divisor) {
  m_x /= divisor;
  m_y /= divisor;
  return *this;
}

bool CCoordinate::IsNear(const CCoordinate& other, float tolerance) const {
  tolerance = std::max(tolerance, 0.0f);
  return std::fabs(m_x - other.m_x) <= tolerance && std::fabs(m_y - other.m_y) <= tolerance;
}

void CCoordinate::Print(std::ostream& out) const {
  out << strfmt::Printf("%0.04f %0.04f", static_cast<double>(m_x), static_cast<double>(m_y));
}

void CCoordinate::Print(std::string& out) const {
  out = strfmt::Printf("%0.04f %0.04f", static_cast<double>(m_x), static_cast<double>(m_y));
}

std::ostream& operator<<(std::ostream& out, const CCoordinate& coordinate) {
  coordinate.Print(out);
  return out;
}

// Overwrites rather than appends, so chaining two coordinates into one string keeps the last.
std::string& operator<<(std::string& out, const CCoordinate& coordinate) {
  coordinate.Print(out);
  return out;
}
