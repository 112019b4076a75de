#pragma once
// CDialogMultiSlot: the modal popup in which a part editor asks how many slots or ranges to
// generate (1 to 256) and the minimum and maximum value of the first one; the editor then makes
// that many consecutive ranges of the first one's width. Keys as in the range dialog over three
// up/down controls: count, minimum, maximum. A maximum below the minimum is accepted (a range may
// run downwards); GetDistance is then negative.
#include <cstdint>

#include "dialogs/TypedDigits.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaLabel;
class CAreaUpDownTriple;

class CDialogMultiSlot : public CArea2 {
 public:
  // 650 x 300: 8 slots from 0 to 31, the count focused.
  explicit CDialogMultiSlot(CArea2* parent);

  unsigned int GetCount() const;
  unsigned int GetMin() const;
  unsigned int GetMax() const;
  // GetMax() - GetMin().
  int32_t GetDistance() const;
  // The focused up/down white, the others grey.
  void UpdateControls();

  void OnChange(CArea2* sender);
  static void WrapperChange(void* owner, CArea2* sender);
  static void WrapperUpDown(void* owner, CArea2* sender);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnTimer(float period) override;
  void OnResize() override;

 private:
  void Focus(CArea2* up_down);

  CAreaUpDownTriple* m_count = nullptr;
  CAreaUpDownTriple* m_minimum = nullptr;
  CAreaUpDownTriple* m_maximum = nullptr;
  CAreaLabel* m_label_count = nullptr;
  CAreaLabel* m_label_minimum = nullptr;
  CAreaLabel* m_label_maximum = nullptr;
  CAreaButtonSoft* m_ok = nullptr;
  CAreaButtonSoft* m_cancel = nullptr;
  CAreaCaptionBar* m_caption = nullptr;
  CTypedDigits m_typed;
  // An up/down's size before the first layout, which centres the row of controls.
  CRect m_unlaid;
};
