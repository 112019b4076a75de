#pragma once
// A two-dimensional position, normally within -1..1 on both axes. The constructors, setters and
// the binary + and - keep it there; the in-place arithmetic does not.
#include <ostream>
#include <string>

class CCoordinate {
 public:
  CCoordinate() = default;
  CCoordinate(float x, float y);

  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  void SetX(float x);
  void SetY(float y);
  void Restrict();

  CCoordinate operator+(const CCoordinate& other) const;
  CCoordinate operator-(const CCoordinate& other) const;
  CCoordinate& operator+=(const CCoordinate& other);
  CCoordinate& operator-=(const CCoordinate& other);
  CCoordinate operator*(float factor) const;
  CCoordinate& operator*=(float factor);
  CCoordinate& operator/=(float divisor);
  bool operator==(const CCoordinate& other) const = default;

  // Both parts within the tolerance, bounds included; a negative tolerance counts as 0.
  bool IsNear(const CCoordinate& other, float tolerance) const;

  // "%0.04f %0.04f"; the string form replaces the string's content.
  void Print(std::ostream& out) const;
  void Print(std::string& out) const;

 private:
  float m_x = 0.0f;
  float m_y = 0.0f;
};

std::ostream& operator<<(std::ostream& out, const CCoordinate& coordinate);
std::string& operator<<(std::string& out, const CCoordinate& coordinate);
