#pragma once
// The selection of mode mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersMode : public CSelection<CPrxPersMode> {
 public:
  // Through the model's modes and an empty selection between the last and the first.
  void Next(const CPrxPersModel* model) { Step(model, true); }
  void Previous(const CPrxPersModel* model) { Step(model, false); }

 private:
  void Step(const CPrxPersModel* model, bool forward) {
    if (!model) return;
    StepSelection(*this, model->IndexOf(GetItem(0)), model->GetCountMode(), forward, TStepEnd::Clear,
                  [&](unsigned i) { return model->GetItemMode(i); });
  }
};
