#pragma once
// The selection of model mirrors that the editor screens work on.
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersModel : public CSelection<CPrxPersModel> {
 public:
  // Through the manufacturer's models, wrapping at both ends.
  void Next(const CPrxPersManufacturer* manufacturer) { Step(manufacturer, true); }
  void Previous(const CPrxPersManufacturer* manufacturer) { Step(manufacturer, false); }

 private:
  void Step(const CPrxPersManufacturer* manufacturer, bool forward) {
    if (!manufacturer) return;
    StepSelection(*this, manufacturer->IndexOf(GetItem(0)), manufacturer->GetCount(), forward, TStepEnd::Wrap,
                  [&](unsigned i) { return manufacturer->GetItem(i); });
  }
};
