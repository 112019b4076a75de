/*
 * Builds a number in an up/down control from successive digits, with m_count deciding whether a
 * digit starts or extends it and Tick resetting that count after a pause.
 */
#include "dialogs/TypedDigits.h"

#include "ui/AreaUpDownSingle.h"

namespace {

constexpr unsigned int c_typed_digits_per_number = 3;
constexpr unsigned int c_largest_typed = 255;
constexpr float c_pause = 1.0f;

}  // namespace

void CTypedDigits::Tick(float period) {
  if (m_pause >= c_pause) return;
  m_pause += period;
  if (m_pause >= c_pause) m_count = 0;
}

void CTypedDigits::Type(CAreaUpDownSingle& up_down, unsigned int digit, bool maximum) {
  unsigned int value = digit;
  if (m_count > 0) {
    // The stored value, which may lie below the control's minimum: 0 then 5 gives 5.
    value = up_down.GetValueForced() * 10 + digit;
    // Typing 2, 5, 6 makes 25, then 256, which is stored as 255.
    if (value > c_largest_typed || (maximum && value == 0)) value = c_largest_typed;
  }
  up_down.SetValue(value);
  m_count = (m_count + 1) % c_typed_digits_per_number;
}
