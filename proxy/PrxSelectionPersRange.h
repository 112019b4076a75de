#pragma once
// The selection of range mirrors that the editor screens work on.
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersRange : public CSelection<CPrxPersRange> {
 public:
  // With a part selection, only the ranges of its first part, its own and its slots' (none
  // without a part).
  explicit CPrxSelectionPersRange(CPrxSelectionPersWheel* wheels = nullptr) : m_wheels(wheels) { Follow(wheels); }

  bool Admits(const CPrxPersRange* range) const override {
    if (!m_wheels) return true;
    const CPrxPersWheel* shown = m_wheels->GetItem(0);
    const CPrxPersSlot* slot = range->GetSlot();
    return shown && (slot ? slot->GetWheel() : range->GetWheel()) == shown;
  }

  // Through the part's own ranges (a slot's range is not among them), wrapping at both ends.
  void Next(const CPrxPersWheel* wheel) { Step(wheel, true); }
  void Previous(const CPrxPersWheel* wheel) { Step(wheel, false); }

 private:
  void Step(const CPrxPersWheel* wheel, bool forward) {
    if (!wheel) return;
    StepSelection(*this, wheel->IndexOf(GetItem(0)), wheel->GetCountRange(), forward, TStepEnd::Wrap,
                  [&](unsigned i) { return wheel->GetItemRange(i); });
  }

  const CPrxSelectionPersWheel* m_wheels;
};
