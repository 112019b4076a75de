#pragma once
// The selection of slot mirrors that the editor screens work on.
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersSlot : public CSelection<CPrxPersSlot> {
 public:
  // Through the part's slots, wrapping at both ends.
  void Next(const CPrxPersWheel* wheel) { Step(wheel, true); }
  void Previous(const CPrxPersWheel* wheel) { Step(wheel, false); }

 private:
  void Step(const CPrxPersWheel* wheel, bool forward) {
    if (!wheel) return;
    StepSelection(*this, wheel->IndexOf(GetItem(0)), wheel->GetCountSlot(), forward, TStepEnd::Wrap,
                  [&](unsigned i) { return wheel->GetItemSlot(i); });
  }
};
