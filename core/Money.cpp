/*
 * Does money arithmetic on an integer count and formats it as text; doubles come in only for
 * construction, scaling and printing, and Truncate brings them back to integers.
 */
#include "core/Money.h"

#include <cmath>
#include <limits>

#include "core/Printf.h"

namespace {

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
template <typename T>
T Truncate(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
  if (value <= low) return std::numeric_limits<T>::min();
  // For int64_t the limit rounds up to 2^63 as a double, so equality must saturate too.
  if (value >= high) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

}  // namespace

CMoney::CMoney(double value) : m_amount(static_cast<int64_t>(Truncate<int32_t>((value + 0.0005) * 1000.0)) * 10) {}

CMoney::operator std::string() const {
  // Integer division drops the remainder, so the half added takes the amount's sign: 12350 becomes
  // 124, printed "1.24".
  const int64_t hundredths = (m_amount + (m_amount >= 0 ? 50 : -50)) / 100;
  return strfmt::Printf("%0.2f", static_cast<double>(hundredths) / 100.0);
}

std::string CMoney::GetStringAccurate() const {
  if (m_amount % 100 != 0) return strfmt::Printf("%0.3f", static_cast<double>(m_amount) / 10000.0);
  return static_cast<std::string>(*this);
}

CMoney& CMoney::operator+=(const CMoney& other) {
  m_amount += other.m_amount;
  return *this;
}

CMoney& CMoney::operator*=(double factor) {
  m_amount = Truncate<int64_t>(factor * static_cast<double>(m_amount));
  return *this;
}

CMoney& CMoney::operator/=(int divisor) {
  if (divisor != 0) m_amount /= divisor;
  return *this;
}

CMoney operator+(const CMoney& a, const CMoney& b) {
  CMoney sum = a;
  sum += b;
  return sum;
}
