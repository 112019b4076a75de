#pragma once
// The selection of model mirrors that the editor screens work on.
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxSelectionPersManufacturer.h"
#include "proxy/SelectionStep.h"

class CPrxSelectionPersModel : public CSelection<CPrxPersModel> {
 public:
  // With a manufacturer selection, only the models of its first manufacturer (none without one).
  explicit CPrxSelectionPersModel(CPrxSelectionPersManufacturer* manufacturers = nullptr)
      : m_manufacturers(manufacturers) {
    Follow(manufacturers);
  }

  bool Admits(const CPrxPersModel* model) const override {
    if (!m_manufacturers) return true;
    const CPrxPersManufacturer* shown = m_manufacturers->GetItem(0);
    return shown && model->GetManufacturer() == shown;
  }

  // Through the manufacturer's models, wrapping at both ends.
  void Next(const CPrxPersManufacturer* manufacturer) { Step(manufacturer, true); }
  void Previous(const CPrxPersManufacturer* manufacturer) { Step(manufacturer, false); }

 private:
  void Step(const CPrxPersManufacturer* manufacturer, bool forward) {
    if (!manufacturer) return;
    StepSelection(*this, manufacturer->IndexOf(GetItem(0)), manufacturer->GetCount(), forward, TStepEnd::Wrap,
                  [&](unsigned i) { return manufacturer->GetItem(i); });
  }

  const CPrxSelectionPersManufacturer* m_manufacturers;
};
