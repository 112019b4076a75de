#pragma once
// Rebuilding a screen's subject list from a root of the personality mirror tree: the observer is
// detached from everything the list held, the list emptied, and the observer attached to every
// mirror of the wanted kind met walking the root, up to the list's maximum (the first ones in walk
// order). A null list changes nothing; a null observer or root leaves the list empty. Over model,
// mode and sub each of the three that is null is skipped.
#include <memory>
#include <vector>

#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersMode.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersSub.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/SubjectList.h"

class CObserver;

void SubjectListBuildManufacturer(CObserver* observer, CSubjectList<CPrxPersManufacturer>* list,
                                  CPrxPersManager* manager);
void SubjectListBuildModel(CObserver* observer, CSubjectList<CPrxPersModel>* list, CPrxPersManufacturer* manufacturer);
void SubjectListBuildModel(CObserver* observer, CSubjectList<CPrxPersModel>* list, CPrxPersManager* manager);
void SubjectListBuildMode(CObserver* observer, CSubjectList<CPrxPersMode>* list, CPrxPersModel* model);
void SubjectListBuildMode(CObserver* observer, CSubjectList<CPrxPersMode>* list, CPrxPersManager* manager);
// The model-level subs, then each mode's subs in mode order.
void SubjectListBuildSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, CPrxPersModel* model);
void SubjectListBuildSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, CPrxPersManager* manager);
// The model's own parts, those of each model-level sub, then for each mode its own parts followed
// by those of each of its subs.
void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, CPrxPersModel* model);
// The model's own parts, then the mode's, then the sub's.
void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, CPrxPersModel* model,
                           CPrxPersMode* mode, CPrxPersSub* sub);
void SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, CPrxPersManager* manager);
void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, CPrxPersWheel* wheel);
void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, CPrxPersModel* model,
                          CPrxPersMode* mode, CPrxPersSub* sub);
void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, CPrxPersManager* manager);
// For each part: its part-level ranges, then the ranges of each of its slots.
void SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list, CPrxPersModel* model,
                           CPrxPersMode* mode, CPrxPersSub* sub);
void SubjectListBuildSlotColour(CObserver* observer, CSubjectList<CPrxPersSlotColour>* list, CPrxPersWheel* wheel);

// Adding one model's mirrors to a list without emptying it first, in the walk of the builders
// above (the mirrors' own list members use them): its subs; its parts; each of those parts' slots;
// each of those parts' ranges, as the part's own member adds them (its slots' ranges, then its
// part-level ones). A null list or model adds nothing.
void SubjectListAddSub(CObserver* observer, CSubjectList<CPrxPersSub>* list, const CPrxPersModel* model);
void SubjectListAddWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list, const CPrxPersModel* model);
void SubjectListAddSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, const CPrxPersModel* model);
void SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list, const CPrxPersModel* model);

// One list per part of every model, for observers that follow each part's slots or ranges apart.
struct CSubjectListSlotsPerWheel {
  CPrxPersWheel* wheel;
  CObserver* observer;
  CSubjectList<CPrxPersSlot> list{CSubjectList<CPrxPersSlot>::c_max_default};
};
struct CSubjectListRangesPerWheel {
  CPrxPersWheel* wheel;
  CObserver* observer;
  CSubjectList<CPrxPersRange> list{CSubjectList<CPrxPersRange>::c_max_default};
};
// A discarded entry detaches its observer from what it listed.
class CSubjectListContainerSlot : public std::vector<std::unique_ptr<CSubjectListSlotsPerWheel>> {
 public:
  ~CSubjectListContainerSlot();
  void Discard();
};
class CSubjectListContainerRange : public std::vector<std::unique_ptr<CSubjectListRangesPerWheel>> {
 public:
  ~CSubjectListContainerRange();
  void Discard();
};
void SubjectListBuildSlot(CObserver* observer, CSubjectListContainerSlot* container, CPrxPersManager* manager);
void SubjectListBuildRange(CObserver* observer, CSubjectListContainerRange* container, CPrxPersManager* manager);
