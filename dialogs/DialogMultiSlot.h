#pragma once
// CDialogMultiSlot: the modal popup in which a part editor asks how many slots or ranges to
// generate (1 to 256) and the minimum and maximum value of the first one; the editor then makes
// that many consecutive ranges of the first one's width. Keys as in the range dialog over three
// up/down controls (CDialogUpDowns): count, minimum, maximum, Right going round. A maximum below
// the minimum is accepted (a range may run downwards); GetDistance is then negative.
#include <cstdint>

#include "dialogs/DialogUpDowns.h"

class CDialogMultiSlot : public CDialogUpDowns {
 public:
  // 650 x 300: 8 slots from 0 to 31, the count focused.
  explicit CDialogMultiSlot(CArea2* parent);

  unsigned int GetCount() const;
  unsigned int GetMin() const;
  unsigned int GetMax() const;
  // GetMax() - GetMin().
  int32_t GetDistance() const;

 protected:
  void OnResize() override;

 private:
  // An up/down's size before the first layout, which centres the row of controls.
  CRect m_unlaid;
};
