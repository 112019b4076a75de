/*
 * Adds hundreds and tens pairs to the single control, so six buttons share the inherited click
 * path and differ only in what StepOf returns. As UpdateControls is empty here, neither a step nor
 * a setter touches their enabled state. OnResize lays out two rows of three with the counter
 * between them.
 */
#include "ui/AreaUpDownTriple.h"

#include <algorithm>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCounter.h"
#include "ui/ToolkitServices.h"

CAreaUpDownTriple::CAreaUpDownTriple(CArea2* parent) : CAreaUpDownSingle(parent, ORIENTATION_VERTICAL) {
  SetClassName("CAreaUpDownTriple");
  m_counter->SetDigits(3);
  m_hundreds_up = AddButton("up");
  m_tens_up = AddButton("up");
  m_hundreds_down = AddButton("down");
  m_tens_down = AddButton("down");
  SetFontSize(50);
  // Sized last, because OnResize dereferences the buttons made above.
  SetWidthAndHeight(236, 240);
}

int CAreaUpDownTriple::StepOf(const CArea2* button) const {
  if (button == m_hundreds_up) return 100;
  if (button == m_tens_up) return 10;
  if (button == m_hundreds_down) return -100;
  if (button == m_tens_down) return -10;
  return CAreaUpDownSingle::StepOf(button);
}

void CAreaUpDownTriple::OnResize() {
  const int width = static_cast<int>(GetWidth());
  // On Retina a row is a third of the height, 240 / 3 = 80, which leaves the middle third to the
  // counter.
  const int row = toolkit::GetRetina() ? static_cast<int>(GetHeight()) / 3 : static_cast<int>(c_size);
  CRect rect;
  rect.Init(0, 0, width, row);
  ArrangeControls({m_hundreds_up, m_tens_up, m_up}, rect, 0, ORIENTATION_HORIZONTAL);
  rect.Init(0, static_cast<int>(GetHeight()) - row, width, row);
  ArrangeControls({m_hundreds_down, m_tens_down, m_down}, rect, 0, ORIENTATION_HORIZONTAL);
  RestrictIcons({m_hundreds_up, m_tens_up, m_up, m_hundreds_down, m_tens_down, m_down},
                static_cast<unsigned int>(row));
  rect.Init(m_hundreds_up->GetLeft(), m_up->GetBottom(), 3 * static_cast<int>(m_down->GetWidth()),
            std::max(m_down->GetTop() - m_up->GetBottom(), 0));
  m_counter->SetRect(rect);
}
