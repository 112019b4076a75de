#pragma once
// The selection of range mirrors that the editor screens work on.
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersRange : public CSelection<CPrxPersRange> {
 public:
  // Through the part's own ranges (a slot's range is not among them), wrapping at both ends.
  void Next(const CPrxPersWheel* wheel) { Step(wheel, true); }
  void Previous(const CPrxPersWheel* wheel) { Step(wheel, false); }

 private:
  void Step(const CPrxPersWheel* wheel, bool forward) {
    if (!wheel) return;
    StepSelection(*this, wheel->IndexOf(GetItem(0)), wheel->GetCountRange(), forward, TStepEnd::Wrap,
                  [&](unsigned i) { return wheel->GetItemRange(i); });
  }
};
