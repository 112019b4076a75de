#pragma once
// The selection of part (wheel) mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersWheel : public CSelection<CPrxPersWheel> {
 public:
  // Through the sub's parts when a sub is given, else the mode's, else the model's own; stopping
  // at both ends.
  void Next(const CPrxPersModel* model, const CPrxPersMode* mode, const CPrxPersSub* sub) {
    Step(model, mode, sub, true);
  }
  void Previous(const CPrxPersModel* model, const CPrxPersMode* mode, const CPrxPersSub* sub) {
    Step(model, mode, sub, false);
  }

 private:
  void Step(const CPrxPersModel* model, const CPrxPersMode* mode, const CPrxPersSub* sub, bool forward) {
    if (!model) return;
    const CPrxPersSub* owner = sub ? sub : mode ? static_cast<const CPrxPersSub*>(mode) : model;
    StepSelection(*this, owner->IndexOfWheel(GetItem(0)), owner->GetCountWheel(), forward, TStepEnd::Stop,
                  [&](unsigned i) { return owner->GetItemWheel(i); });
  }
};
