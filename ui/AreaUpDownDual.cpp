/*
 * Extends the single control with a pair of buttons worth ten. A press on any of the four lands in
 * the inherited OnButtonChange, which asks StepOf for the amount, steps the counter and has
 * UpdateControls match the buttons to the new value. OnResize puts the counter between two button
 * rows.
 */
#include "ui/AreaUpDownDual.h"

#include <algorithm>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCounter.h"

CAreaUpDownDual::CAreaUpDownDual(CArea2* parent) : CAreaUpDownSingle(parent, ORIENTATION_VERTICAL) {
  SetClassName("CAreaUpDownDual");
  m_counter->SetDigits(2);
  m_tens_up = AddButton("up");
  m_tens_down = AddButton("down");
  SetFontSize(50);
  UpdateControls();
  SetWidthAndHeight(156, 160);
}

int CAreaUpDownDual::StepOf(const CArea2* button) const {
  if (button == m_tens_up) return 10;
  if (button == m_tens_down) return -10;
  return CAreaUpDownSingle::StepOf(button);
}

void CAreaUpDownDual::UpdateControls() {
  // Unsigned as the counter keeps them: below 9 the maximum wraps and leaves tens up enabled.
  const unsigned int value = GetValue();
  // For maxima from 9 up, enabled while a whole ten still fits: with 99, value 89 passes (90 > 89)
  // and 90 does not.
  m_tens_up->SetEnabled(GetMax() - 9 > value);
  m_up->SetEnabled(value < GetMax());
  m_down->SetEnabled(value > GetMin());
  m_tens_down->SetEnabled(GetMin() + 9 < value);
}

void CAreaUpDownDual::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int row = static_cast<int>(c_size);
  CRect rect;
  rect.Init(0, 0, width, row);
  ArrangeControls({m_tens_up, m_up}, rect, 0, ORIENTATION_HORIZONTAL);
  rect.Init(0, static_cast<int>(GetHeight()) - row, width, row);
  ArrangeControls({m_tens_down, m_down}, rect, 0, ORIENTATION_HORIZONTAL);
  RestrictIcons({m_tens_up, m_up, m_tens_down, m_down}, c_size);
  // The height is clamped at 0 for a control too low for both rows.
  rect.Init(m_tens_up->GetLeft(), m_up->GetBottom(), 2 * static_cast<int>(m_down->GetWidth()),
            std::max(m_down->GetTop() - m_up->GetBottom(), 0));
  m_counter->SetRect(rect);
}
