#pragma once
// The selection of slot mirrors that the editor screens work on.
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersSlot : public CSelection<CPrxPersSlot> {
 public:
  // With a part selection, only the slots of its first part (none without one).
  explicit CPrxSelectionPersSlot(CPrxSelectionPersWheel* wheels = nullptr) : m_wheels(wheels) { Follow(wheels); }

  bool Admits(const CPrxPersSlot* slot) const override {
    if (!m_wheels) return true;
    const CPrxPersWheel* shown = m_wheels->GetItem(0);
    return shown && slot->GetWheel() == shown;
  }

  // Through the part's slots, wrapping at both ends.
  void Next(const CPrxPersWheel* wheel) { Step(wheel, true); }
  void Previous(const CPrxPersWheel* wheel) { Step(wheel, false); }

 private:
  void Step(const CPrxPersWheel* wheel, bool forward) {
    if (!wheel) return;
    StepSelection(*this, wheel->IndexOf(GetItem(0)), wheel->GetCountSlot(), forward, TStepEnd::Wrap,
                  [&](unsigned i) { return wheel->GetItemSlot(i); });
  }

  const CPrxSelectionPersWheel* m_wheels;
};
