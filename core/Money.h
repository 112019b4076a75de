#pragma once
// An amount of money in ten-thousandths of the currency unit.
#include <cstdint>
#include <string>

class CMoney {
 public:
  CMoney() = default;
  // Kept to thousandths (the fourth decimal is always 0); amounts beyond about 214748 units
  // saturate there.
  explicit CMoney(double value);

  int64_t GetAmount() const { return m_amount; }
  void SetAmount(int64_t amount) { m_amount = amount; }

  operator double() const { return static_cast<double>(m_amount) / 10000.0; }
  // Rounded to hundredths, halves away from zero: "%0.2f".
  operator std::string() const;
  // Three decimals when there is anything below the hundredths, else as the plain text.
  std::string GetStringAccurate() const;

  CMoney& operator+=(const CMoney& other);
  CMoney& operator*=(double factor);
  // A divisor of 0 leaves the amount unchanged.
  CMoney& operator/=(int divisor);
  bool operator==(const CMoney& other) const = default;

 private:
  int64_t m_amount = 0;
};

CMoney operator+(const CMoney& a, const CMoney& b);
