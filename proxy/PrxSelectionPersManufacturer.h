#pragma once
// The selection of manufacturer mirrors that the editor screens work on.
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/Selection.h"

class CPrxSelectionPersManufacturer : public CSelection<CPrxPersManufacturer> {
 public:
  // One library at a time: a step past either end or onto a manufacturer of the other library
  // (factory against user) is refused, and nothing happens with none selected.
  void Next(const CPrxPersManager* manager) { Step(manager, 1); }
  void Previous(const CPrxPersManager* manager) { Step(manager, -1); }

 private:
  void Step(const CPrxPersManager* manager, int distance) {
    const CPrxPersManufacturer* reference = GetItem(0);
    if (!manager || !reference) return;
    const int position = manager->IndexOf(reference);
    // From a manufacturer no longer listed only a step forward, onto the first, is tried.
    if (position < 0 && distance < 0) return;
    const long long target = static_cast<long long>(position) + distance;
    if (target < 0) return;
    CPrxPersManufacturer* item = manager->GetItem(static_cast<unsigned>(target));
    if (item && item->GetUser() == reference->GetUser()) Set(item, false);
  }
};
