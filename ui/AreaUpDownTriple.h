#pragma once
// CAreaUpDownTriple: an up/down control for three-digit values, with button pairs stepping by a
// hundred and by ten besides the units. It never disables a button: the counter keeps the range.
#include "ui/AreaUpDownSingle.h"

class CAreaUpDownTriple : public CAreaUpDownSingle {
 public:
  // 236 x 240: hundreds, tens and units up above the counter, the downs in the same order below.
  explicit CAreaUpDownTriple(CArea2* parent);

 protected:
  int StepOf(const CArea2* button) const override;
  void UpdateControls() override {}
  void OnResize() override;

 private:
  CAreaButtonSoft* m_hundreds_up = nullptr;
  CAreaButtonSoft* m_tens_up = nullptr;
  CAreaButtonSoft* m_hundreds_down = nullptr;
  CAreaButtonSoft* m_tens_down = nullptr;
};
