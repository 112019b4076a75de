#pragma once
// The selection of mode mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersMode : public CSelection<CPrxPersMode> {
 public:
  // With a model selection, only the modes of its first model (none without one).
  explicit CPrxSelectionPersMode(CPrxSelectionPersModel* models = nullptr) : m_models(models) { Follow(models); }

  bool Admits(const CPrxPersMode* mode) const override {
    if (!m_models) return true;
    const CPrxPersModel* shown = m_models->GetItem(0);
    return shown && mode->GetModel() == shown;
  }

  // Through the model's modes and an empty selection between the last and the first.
  void Next(const CPrxPersModel* model) { Step(model, true); }
  void Previous(const CPrxPersModel* model) { Step(model, false); }

 private:
  void Step(const CPrxPersModel* model, bool forward) {
    if (!model) return;
    StepSelection(*this, model->IndexOf(GetItem(0)), model->GetCountMode(), forward, TStepEnd::Clear,
                  [&](unsigned i) { return model->GetItemMode(i); });
  }

  const CPrxSelectionPersModel* m_models;
};
