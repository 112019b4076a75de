#pragma once
// CAreaUpDownSingle: a whole number entered with buttons. A counter shows the value and keeps its
// range; repeating soft buttons step it by one, and the owner hears of every step. The dual and
// triple controls add buttons for tens and hundreds.
#include <initializer_list>

#include "ui/Alignment.h"
#include "ui/Area.h"
#include "ui/Callback.h"

class CAreaButtonSoft;
class CAreaCounter;

class CAreaUpDownSingle : public CArea2 {
 public:
  // The height of a button row of the dual and triple controls.
  static constexpr unsigned int c_size = 40;

  // 40 x 120 standing (up above, down below), 120 x 40 lying (down left, up right); the counter
  // holds 1..512 and wraps around at its ends.
  CAreaUpDownSingle(CArea2* parent, TOrientation orientation);

  // The value, raised to the minimum when it lies below; the stored value as it is.
  unsigned int GetValue() const;
  unsigned int GetValueForced() const;
  // These pass the value to the counter and enable the buttons again; none reports a change.
  void SetValue(unsigned int value);
  void SetMin(unsigned int minimum);
  void SetMax(unsigned int maximum);
  unsigned int GetMin() const;
  unsigned int GetMax() const;
  void SetLoop(bool loop);

  // A click on the units button, change report included.
  void Increment();
  void Decrement();
  // From the first call on the buttons show these states instead of being always enabled.
  void SetEnableUp(bool enable);
  void SetEnableDown(bool enable);
  // Called after every button step, repetitions included; the owner may delete the control.
  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }

  // Steps the value by one per notch, without report and without enabling the buttons again. The
  // tree does not route the wheel here; an owner may.
  virtual void OnMouseWheel(int steps);

 protected:
  using CArea2::OnMouseWheel;
  // One step of that button, then the enabling and the change report (last).
  virtual void OnButtonChange(CArea2* button);
  virtual void UpdateControls();
  void OnResize() override;

  // A repeating soft button with the icon of the page "display", added as a child.
  CAreaButtonSoft* AddButton(const char* icon);
  // The counter's step for that button; 0 for none of the control's buttons.
  virtual int StepOf(const CArea2* button) const;
  // Limits the icons of the buttons to half the row height.
  static void RestrictIcons(std::initializer_list<CAreaButtonSoft*> buttons, unsigned int row);

  CAreaCounter* m_counter = nullptr;
  CAreaButtonSoft* m_up = nullptr;
  CAreaButtonSoft* m_down = nullptr;

 private:
  CCallback m_on_change;
  bool m_unforced = true;
  bool m_enable_up = true;
  bool m_enable_down = true;
  TOrientation m_orientation;
};
