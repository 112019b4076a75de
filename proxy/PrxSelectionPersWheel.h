#pragma once
// The selection of part (wheel) mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersMode.h"
#include "proxy/PrxSelectionPersModel.h"
#include "proxy/PrxSelectionPersSub.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersWheel : public CSelection<CPrxPersWheel> {
 public:
  // With the model, mode and sub selections, only the parts of the container they show: the first
  // sub, else the first mode, else the first model (none without a model).
  explicit CPrxSelectionPersWheel(CPrxSelectionPersModel* models = nullptr, CPrxSelectionPersMode* modes = nullptr,
                                  CPrxSelectionPersSub* subs = nullptr)
      : m_models(models), m_modes(modes), m_subs(subs) {
    Follow(subs ? static_cast<CSelectionLink*>(subs) : modes ? static_cast<CSelectionLink*>(modes) : models);
  }

  bool Admits(const CPrxPersWheel* wheel) const override {
    if (!m_models) return true;
    const CPrxPersSub* container = m_models->GetItem(0);
    if (!container) return false;
    if (const CPrxPersMode* mode = m_modes ? m_modes->GetItem(0) : nullptr) container = mode;
    if (const CPrxPersSub* sub = m_subs ? m_subs->GetItem(0) : nullptr) container = sub;
    const CPrxPersSub* owner = wheel->GetSub();
    if (!owner) owner = wheel->GetMode();
    if (!owner) owner = wheel->GetModel();
    return owner == container;
  }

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

  const CPrxSelectionPersModel* m_models;
  const CPrxSelectionPersMode* m_modes;
  const CPrxSelectionPersSub* m_subs;
};
