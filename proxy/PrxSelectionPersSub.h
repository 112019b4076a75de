#pragma once
// The selection of sub mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersSub : public CSelection<CPrxPersSub> {
 public:
  // With the model and mode selections, only the subs the first mode lists, else those of the
  // first model itself (none without a model).
  explicit CPrxSelectionPersSub(CPrxSelectionPersModel* models = nullptr, CPrxSelectionPersMode* modes = nullptr)
      : m_models(models), m_modes(modes) {
    Follow(modes ? static_cast<CSelectionLink*>(modes) : models);
  }

  bool Admits(const CPrxPersSub* sub) const override {
    if (!m_models) return true;
    const CPrxPersModel* model = m_models->GetItem(0);
    const CPrxPersMode* mode = m_modes ? m_modes->GetItem(0) : nullptr;
    return model && sub->GetModel() == model && sub->GetMode() == mode;
  }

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

  const CPrxSelectionPersModel* m_models;
  const CPrxSelectionPersMode* m_modes;
};
