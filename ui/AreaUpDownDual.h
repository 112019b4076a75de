#pragma once
// CAreaUpDownDual: an up/down control for two-digit values, with a second button pair stepping by
// ten. Every button that could not step is disabled.
#include "ui/AreaUpDownSingle.h"

class CAreaUpDownDual : public CAreaUpDownSingle {
 public:
  // 156 x 160: tens up and up above the counter, tens down and down below it.
  explicit CAreaUpDownDual(CArea2* parent);

 protected:
  int StepOf(const CArea2* button) const override;
  void UpdateControls() override;
  void OnResize() override;

 private:
  CAreaButtonSoft* m_tens_up = nullptr;
  CAreaButtonSoft* m_tens_down = nullptr;
};
