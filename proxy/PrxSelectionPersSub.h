#pragma once
// The selection of sub mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersSub : public CSelection<CPrxPersSub> {
 public:
  // Through the mode's subs when a mode is given, else the model's own subs (never its modes'),
  // and an empty selection between the last and the first.
  void Next(const CPrxPersModel* model, const CPrxPersMode* mode) { Step(model, mode, true); }
  void Previous(const CPrxPersModel* model, const CPrxPersMode* mode) { Step(model, mode, false); }

 private:
  void Step(const CPrxPersModel* model, const CPrxPersMode* mode, bool forward) {
    if (!model) return;
    const CPrxPersMode* owner = mode ? mode : model;
    StepSelection(*this, owner->IndexOfSub(GetItem(0)), owner->GetCountSub(), forward, TStepEnd::Clear,
                  [&](unsigned i) { return owner->GetItemSub(i); });
  }
};
