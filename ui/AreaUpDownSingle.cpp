/*
 * Builds a counter and two repeating buttons and joins them: a click calls OnButtonChange, which
 * gets the signed step from StepOf, passes it to the counter, refreshes the buttons and then
 * reports to the owner. SetValue, SetMin and SetMax go to the counter and skip the report. StepOf,
 * UpdateControls and OnResize are virtual, so derived controls add buttons and keep this one path.
 */
#include "ui/AreaUpDownSingle.h"

#include <algorithm>

#include "ui/AreaButtonSoft.h"
#include "ui/AreaCounter.h"
#include "ui/GlyphManager.h"
#include "ui/ToolkitServices.h"

namespace {

constexpr unsigned int c_icon_size = 32;

}  // namespace

CAreaUpDownSingle::CAreaUpDownSingle(CArea2* parent, TOrientation orientation)
    : CArea2(parent, false), m_orientation(orientation) {
  SetClassName("CAreaUpDownSingle");
  m_counter = new CAreaCounter(this, true);
  m_counter->SetMin(1);
  m_counter->SetMax(512);
  AddArea(m_counter);
  const bool vertical = orientation == ORIENTATION_VERTICAL;
  m_up = AddButton(vertical ? "up" : "right");
  m_down = AddButton(vertical ? "down" : "left");
  SetWidthAndHeight(vertical ? 40 : 120, vertical ? 120 : 40);
}

CAreaButtonSoft* CAreaUpDownSingle::AddButton(const char* icon) {
  auto* button = new CAreaButtonSoft(this, false);
  button->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, icon, c_icon_size));
  // One handler serves all buttons: the sender tells StepOf which was pressed, so a derived
  // control's button needs only an entry there.
  button->SetOnClick([this](CArea2* sender) { OnButtonChange(sender); });
  button->SetRepetition(true);
  AddArea(button);
  return button;
}

unsigned int CAreaUpDownSingle::GetValue() const { return m_counter->GetValue(); }
unsigned int CAreaUpDownSingle::GetValueForced() const { return m_counter->GetValueForced(); }
unsigned int CAreaUpDownSingle::GetMin() const { return m_counter->GetMin(); }
unsigned int CAreaUpDownSingle::GetMax() const { return m_counter->GetMax(); }
void CAreaUpDownSingle::SetLoop(bool loop) { m_counter->SetLoop(loop); }

void CAreaUpDownSingle::SetValue(unsigned int value) {
  m_counter->SetValue(value);
  UpdateControls();
}

void CAreaUpDownSingle::SetMin(unsigned int minimum) {
  m_counter->SetMin(minimum);
  UpdateControls();
}

void CAreaUpDownSingle::SetMax(unsigned int maximum) {
  m_counter->SetMax(maximum);
  UpdateControls();
}

void CAreaUpDownSingle::Increment() {
  // Goes through the button, not the counter, so that its click handler makes the step and the
  // report.
  m_up->ClickDown();
  m_up->ClickUp();
}

void CAreaUpDownSingle::Decrement() {
  m_down->ClickDown();
  m_down->ClickUp();
}

void CAreaUpDownSingle::SetEnableUp(bool enable) {
  m_enable_up = enable;
  // Nothing sets this back to true. From here on the other button's flag counts too, true unless
  // it was set.
  m_unforced = false;
  UpdateControls();
}

void CAreaUpDownSingle::SetEnableDown(bool enable) {
  m_enable_down = enable;
  m_unforced = false;
  UpdateControls();
}

void CAreaUpDownSingle::OnMouseWheel(int steps) {
  if (!GetEnabled()) return;
  for (int i = 0; i < steps; ++i) m_counter->ChangeValue(1);
  // At most one of the two loops runs: for -3 the first is skipped and this one counts 0, -1, -2.
  for (int i = 0; i > steps; --i) m_counter->ChangeValue(-1);
  Invalidate();
}

int CAreaUpDownSingle::StepOf(const CArea2* button) const {
  if (button == m_up) return 1;
  if (button == m_down) return -1;
  return 0;
}

void CAreaUpDownSingle::OnButtonChange(CArea2* button) {
  // A step of 0, for an unknown button, leaves the counter alone but still refreshes and reports.
  if (const int step = StepOf(button)) m_counter->ChangeValue(step);
  UpdateControls();
  m_on_change.Call(this);
}

void CAreaUpDownSingle::UpdateControls() {
  if (m_unforced) return;
  m_up->SetEnabled(m_enable_up);
  m_down->SetEnabled(m_enable_down);
}

void CAreaUpDownSingle::RestrictIcons(std::initializer_list<CAreaButtonSoft*> buttons, unsigned int row) {
  for (CAreaButtonSoft* button : buttons) button->SetIconHeightRestriction(static_cast<int>(row / 2));
}

void CAreaUpDownSingle::OnResize() {
  const int s = toolkit::GetRetina() ? 80 : 40;
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  CRect rect;
  if (m_orientation == ORIENTATION_VERTICAL) {
    rect.Init(0, 0, width, s);
    m_up->SetRect(rect);
    rect.Init(0, height - s, width, s);
    m_down->SetRect(rect);
    RestrictIcons({m_up, m_down}, static_cast<unsigned int>(s));
    m_counter->SetTop(m_up->GetBottom());
    // At 120 high with s = 40 the lower button starts at 80. Below 2 * s the gap would be
    // negative, and the cast would turn it into a huge height without the clamp.
    m_counter->SetHeight(static_cast<unsigned int>(std::max(m_down->GetTop() - m_up->GetBottom(), 0)));
    m_counter->SetWidth(m_down->GetWidth());
  } else {
    rect.Init(0, 0, s, height);
    m_down->SetRect(rect);
    rect.Init(width - s, 0, s, height);
    m_up->SetRect(rect);
  }
}
