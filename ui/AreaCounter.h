#pragma once
// CAreaCounter: a number of two or three digits in a frame, stepped within a range and optionally
// wrapping around at its ends. It takes no input; the single up/down control drives it.
#include <string>

#include "ui/Area.h"

class CAreaCounter : public CArea2 {
 public:
  // 100 x 40 (doubled on retina), 0 within 0..100, two digits.
  CAreaCounter(CArea2* parent, bool loop);

  // Limited to the maximum only: a value below the minimum is kept and shown.
  void SetValue(unsigned int value);
  // The value, or the minimum when the value is below it.
  unsigned int GetValue() const { return m_value < m_minimum ? m_minimum : m_value; }
  unsigned int GetValueForced() const { return m_value; }
  // Steps within the range; with loop, past one end it continues from the other.
  void ChangeValue(int step);
  void SetMin(unsigned int minimum);
  unsigned int GetMin() const { return m_minimum; }
  void SetMax(unsigned int maximum);
  unsigned int GetMax() const { return m_maximum; }
  // 2: at least two digits; any other value: three.
  void SetDigits(unsigned int digits);
  void SetLoop(bool loop) { m_loop = loop; }
  // The digits as they are shown.
  std::string GetText() const;

  void SetColourPen(const CColour8& colour) override;

 protected:
  void OnResize() override;
  void OnPaint(CTexture& view) override;

 private:
  COrlamoImage m_frame;
  unsigned int m_value = 0;
  unsigned int m_minimum = 0;
  unsigned int m_maximum = 100;
  unsigned int m_digits = 2;
  bool m_loop;
};
