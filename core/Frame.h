#pragma once
// Eight shutter-blade positions and a frame rotation, each 0..1. The setters and the arithmetic
// keep every value in range; Load stores what it reads.
#include <array>
#include <string>

class CFrame {
 public:
  static constexpr int c_blades = 8;

  CFrame() = default;

  float Get0() const { return m_blades[0]; }
  float Get1() const { return m_blades[1]; }
  float Get2() const { return m_blades[2]; }
  float Get3() const { return m_blades[3]; }
  float Get4() const { return m_blades[4]; }
  float Get5() const { return m_blades[5]; }
  float Get6() const { return m_blades[6]; }
  float Get7() const { return m_blades[7]; }
  float GetRota() const { return m_rotation; }
  void Set0(float v) { SetBlade(0, v); }
  void Set1(float v) { SetBlade(1, v); }
  void Set2(float v) { SetBlade(2, v); }
  void Set3(float v) { SetBlade(3, v); }
  void Set4(float v) { SetBlade(4, v); }
  void Set5(float v) { SetBlade(5, v); }
  void Set6(float v) { SetBlade(6, v); }
  void Set7(float v) { SetBlade(7, v); }
  void SetRota(float v);
  // Blade 0..7; other indices read 0 and write nothing.
  float GetBlade(int index) const { return index >= 0 && index < c_blades ? m_blades[index] : 0.0f; }
  void SetBlade(int index, float value);

  bool operator==(const CFrame& other) const = default;
  // The nine values added up, the rotation included.
  float Sum() const;
  bool operator<(const CFrame& other) const { return Sum() < other.Sum(); }
  bool operator>(const CFrame& other) const { return Sum() > other.Sum(); }

  CFrame& operator+=(const CFrame& other);
  CFrame& operator-=(const CFrame& other);
  // A quotient that is not a number (0 / 0) gives 0.
  CFrame& operator*=(float factor);
  CFrame& operator/=(float divisor);

  // Nine blank-separated numbers (blades 0..7, then the rotation), unclamped; returns how many
  // were read, or -1 when the text holds nothing but blanks.
  int Load(const std::string& text);
  // The nine values with nine significant digits: "0 0 0 0 0 0 0 0 0.5" for the default.
  std::string GetString() const;

 private:
  template <typename Op>
  void Apply(Op op);

  std::array<float, c_blades> m_blades{};
  float m_rotation = 0.5f;
};
