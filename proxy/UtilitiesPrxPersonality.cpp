/*
 * Walks the personality mirrors down from a manager, manufacturer, model or part and attaches an
 * observer to each mirror of the wanted kind. Builders of a single list empty it through Restart
 * and then fill it; the Add functions only fill, so calls for several models can add to one list.
 * The ForEach templates fix the order of the walk, and the visitor passed in does the adding. As a
 * list sorts by address, that order only decides which mirrors get in before the list is full. The
 * container builders keep a separate list for each part instead.
 */
#include "proxy/UtilitiesPrxPersonality.h"

namespace {

// Empties the list, detaching the observer; false when there is no list to fill.
template <typename T>
bool Restart(CObserver* observer, CSubjectList<T>* list) {
  if (!list) return false;
  // Emptying comes before the observer test, so a null observer still leaves an empty list and
  // then stops the builder.
  list->Clear(observer);
  return observer != nullptr;
}

// Goes manufacturer by manufacturer, models in index order. A null manager visits nothing, so
// builders that pass theirs here need no test of their own.
template <typename F>
void ForEachModel(CPrxPersManager* manager, F visit) {
  if (!manager) return;
  for (unsigned m = 0; m < manager->GetCount(); ++m) {
    CPrxPersManufacturer* manufacturer = manager->GetItem(m);
    for (unsigned i = 0; i < manufacturer->GetCount(); ++i) visit(manufacturer->GetItem(i));
  }
}

// Takes the sub type because modes and models convert to it, so one loop serves all three levels.
// Parts of the owner's subs are not met here.
template <typename F>
void ForEachOwnWheel(const CPrxPersSub* owner, F& visit) {
  if (!owner) return;
  for (unsigned i = 0; i < owner->GetCountWheel(); ++i) visit(owner->GetItemWheel(i));
}

// A part holder's own parts, then those of each of its subs.
template <typename F>
void ForEachWheelWithSubs(const CPrxPersMode* owner, F& visit) {
  // The owner must not be null: this call would skip it, but the loop after it reads it unchecked.
  ForEachOwnWheel(owner, visit);
  for (unsigned i = 0; i < owner->GetCountSub(); ++i) ForEachOwnWheel(owner->GetItemSub(i), visit);
}

// Every part of a model, in the order of its part list.
template <typename F>
void ForEachWheel(const CPrxPersModel* model, F visit) {
  if (!model) return;
  ForEachWheelWithSubs(model, visit);
  for (unsigned i = 0; i < model->GetCountMode(); ++i) ForEachWheelWithSubs(model->GetItemMode(i), visit);
}

// Stays on the three given levels: a sub's parts are met only when it is passed as sub. With a
// null mode, the model's own parts are followed directly by the sub's.
template <typename F>
void ForEachWheel(const CPrxPersModel* model, const CPrxPersMode* mode, const CPrxPersSub* sub, F visit) {
  ForEachOwnWheel(model, visit);
  ForEachOwnWheel(mode, visit);
  ForEachOwnWheel(sub, visit);
}

// The part's own member does the adding. Nothing is emptied first, so calls for several parts
// gather in one list.
void AddSlots(CObserver* observer, CSubjectList<CPrxPersSlot>& list, const CPrxPersWheel* wheel) {
  if (wheel) wheel->SubjectListAddSlot(observer, &list);
}

// Part-level ranges first, where the part's own member adds its slots' ranges first.
void AddRanges(CObserver* observer, CSubjectList<CPrxPersRange>& list, const CPrxPersWheel* wheel) {
  if (!wheel) return;
  // The order matters only when room runs out: with 3 places left, a part with 2 ranges of its own
  // and 4 in its slots gets both of its own listed and just the first slot range.
  for (unsigned i = 0; i < wheel->GetCountRange(); ++i) list.Add(observer, wheel->GetItemRange(i));
  for (unsigned s = 0; s < wheel->GetCountSlot(); ++s) {
    const CPrxPersSlot* slot = wheel->GetItemSlot(s);
    for (unsigned i = 0; i < slot->GetCountRange(); ++i) list.Add(observer, slot->GetItemRange(i));
  }
}

// The owner must not be null. A model can be passed as well, which gives its model-level subs.
template <typename T>
void AddSubs(CObserver* observer, CSubjectList<T>& list, const CPrxPersMode* owner) {
  for (unsigned i = 0; i < owner->GetCountSub(); ++i) list.Add(observer, owner->GetItemSub(i));
}

// Lists the modes the model holds, not the model itself, although its type converts to a mode.
void AddModes(CObserver* observer, CSubjectList<CPrxPersMode>& list, const CPrxPersModel* model) {
  for (unsigned i = 0; i < model->GetCountMode(); ++i) list.Add(observer, model->GetItemMode(i));
}

void AddSubsOfModel(CObserver* observer, CSubjectList<CPrxPersSub>& list, const CPrxPersModel* model) {
  AddSubs(observer, list, model);
  for (unsigned i = 0; i < model->GetCountMode(); ++i) AddSubs(observer, list, model->GetItemMode(i));
}

}  // namespace

void SubjectListBuildManufacturer(CObserver* observer, CSubjectList<CPrxPersManufacturer>* list,
                                  CPrxPersManager* manager) {
  // Restart stands first so that the list is emptied even when the manager is null.
  if (!Restart(observer, list) || !manager) return;
  for (unsigned i = 0; i < manager->GetCount(); ++i) list->Add(observer, manager->GetItem(i));
}

void SubjectListBuildModel(CObserver* observer, CSubjectList<CPrxPersModel>* list, CPrxPersManufacturer* manufacturer) {
  if (!Restart(observer, list) || !manufacturer) return;
  for (unsigned i = 0; i < manufacturer->GetCount(); ++i) list->Add(observer, manufacturer->GetItem(i));
}

void SubjectListBuildModel(CObserver* observer, CSubjectList<CPrxPersModel>* list, CPrxPersManager* manager) {
  if (!Restart(observer, list)) return;
  // One maximum covers all manufacturers together: once it is reached the walk goes on, but
  // further adds do nothing.
  ForEachModel(manager, [&](CPrxPersModel* model) { list->Add(observer, model); });
}

void SubjectListBuildMode(CObserver* observer, CSubjectList<CPrxPersMode>* list, CPrxPersModel* model) {
  // AddModes reads the model unchecked, so a null one has to stop here.
  if (!Restart(observer, list) || !model) return;
  AddModes(observer, *list, model);
}

void SubjectListBuildMode(CObserver* observer, CSubjectList<CPrxPersMode>* list, CPrxPersManager* manager) {
  if (!Restart(observer, list)) return;
  ForEachModel(manager, [&](CPrxPersModel* model) { AddModes(observer, *list, model); });
}

void SubjectListBuildSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, CPrxPersModel* model) {
  if (!Restart(observer, list)) return;
  // This call tests the model for null, after the list has already been emptied.
  SubjectListAddSub(observer, list, model);
}

void SubjectListBuildSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, CPrxPersManager* manager) {
  if (!Restart(observer, list)) return;
  ForEachModel(manager, [&](CPrxPersModel* model) { AddSubsOfModel(observer, *list, model); });
}

void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, CPrxPersModel* model) {
  if (!Restart(observer, list)) return;
  SubjectListAddWheel(observer, list, model);
}

void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, CPrxPersModel* model,
                           CPrxPersMode* mode, CPrxPersSub* sub) {
  if (!Restart(observer, list)) return;
  ForEachWheel(model, mode, sub, [&](CPrxPersWheel* wheel) { list->Add(observer, wheel); });
}

void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, CPrxPersManager* manager) {
  if (!Restart(observer, list)) return;
  ForEachModel(manager, [&](CPrxPersModel* model) {
    ForEachWheel(model, [&](CPrxPersWheel* wheel) { list->Add(observer, wheel); });
  });
}

void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, CPrxPersWheel* wheel) {
  if (!Restart(observer, list)) return;
  AddSlots(observer, *list, wheel);
}

void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, CPrxPersModel* model,
                          CPrxPersMode* mode, CPrxPersSub* sub) {
  if (!Restart(observer, list)) return;
  ForEachWheel(model, mode, sub, [&](CPrxPersWheel* wheel) { AddSlots(observer, *list, wheel); });
}

void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, CPrxPersManager* manager) {
  if (!Restart(observer, list)) return;
  ForEachModel(manager, [&](CPrxPersModel* model) {
    ForEachWheel(model, [&](CPrxPersWheel* wheel) { AddSlots(observer, *list, wheel); });
  });
}

void SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list, CPrxPersModel* model,
                           CPrxPersMode* mode, CPrxPersSub* sub) {
  if (!Restart(observer, list)) return;
  // AddRanges is used rather than the part's own member, so part-level ranges take the places in a
  // nearly full list first.
  ForEachWheel(model, mode, sub, [&](CPrxPersWheel* wheel) { AddRanges(observer, *list, wheel); });
}

void SubjectListBuildSlotColour(CObserver* observer, CSubjectList<CPrxPersSlotColour>* list, CPrxPersWheel* wheel) {
  if (!Restart(observer, list) || !wheel) return;
  for (unsigned s = 0; s < wheel->GetCountSlot(); ++s) {
    const CPrxPersSlot* slot = wheel->GetItemSlot(s);
    for (unsigned i = 0; i < slot->GetCountColour(); ++i) list->Add(observer, slot->GetItemColour(i));
  }
}

void SubjectListAddSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, const CPrxPersModel* model) {
  if (list && model) AddSubsOfModel(observer, *list, model);
}

void SubjectListAddWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, const CPrxPersModel* model) {
  if (!list) return;
  ForEachWheel(model, [&](CPrxPersWheel* wheel) { list->Add(observer, wheel); });
}

void SubjectListAddSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, const CPrxPersModel* model) {
  if (!list) return;
  ForEachWheel(model, [&](CPrxPersWheel* wheel) { AddSlots(observer, *list, wheel); });
}

void SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list, const CPrxPersModel* model) {
  if (!list) return;
  ForEachWheel(model, [&](CPrxPersWheel* wheel) {
    // Here the part's member sets the order, so a list that fills up may keep other ranges than
    // one filled through AddRanges.
    if (wheel) wheel->SubjectListAddRange(observer, list);
  });
}

// Destroying a list does not detach the screen's observer, so it is done here. Each entry's
// observer must therefore still be alive when the container goes.
CSubjectListContainerSlot::~CSubjectListContainerSlot() { Discard(); }

void CSubjectListContainerSlot::Discard() {
  // Each list is cleared with the observer stored beside it, and only then are the entries freed.
  for (auto& entry : *this) entry->list.Clear(entry->observer);
  clear();
}

CSubjectListContainerRange::~CSubjectListContainerRange() { Discard(); }

void CSubjectListContainerRange::Discard() {
  for (auto& entry : *this) entry->list.Clear(entry->observer);
  clear();
}

void SubjectListBuildSlot(CObserver* observer, CSubjectListContainerSlot* container, CPrxPersManager* manager) {
  if (!container) return;
  container->Discard();
  ForEachModel(manager, [&](CPrxPersModel* model) {
    ForEachWheel(model, [&](CPrxPersWheel* wheel) {
      // An entry is made even for a part without slots, so 2 models with 3 parts each give 6
      // entries. It lives on the heap because a list cannot be copied and its links hold its
      // address, which must stay the same while the vector grows.
      auto entry = std::make_unique<CSubjectListSlotsPerWheel>();
      entry->wheel = wheel;
      entry->observer = observer;
      AddSlots(observer, entry->list, wheel);
      container->push_back(std::move(entry));
    });
  });
}

void SubjectListBuildRange(CObserver* observer, CSubjectListContainerRange* container, CPrxPersManager* manager) {
  if (!container) return;
  container->Discard();
  ForEachModel(manager, [&](CPrxPersModel* model) {
    ForEachWheel(model, [&](CPrxPersWheel* wheel) {
      auto entry = std::make_unique<CSubjectListRangesPerWheel>();
      entry->wheel = wheel;
      // Kept so that Discard can detach the same observer later.
      entry->observer = observer;
      AddRanges(observer, entry->list, wheel);
      container->push_back(std::move(entry));
    });
  });
}
