/*
 * Refills a screen's list with the colour libraries, or with the colours in them, after detaching
 * the observer from the previous members.
 */
#include "proxy/UtilitiesPrxColour.h"

void SubjectListBuildColourLibrary(CObserver* observer, CSubjectList<CPrxColourLibrary>* list,
                                   CPrxColourManager* manager) {
  if (!list) return;
  list->Clear(observer);
  // A null observer or manager fails the loop test at once, leaving the list empty.
  for (unsigned i = 0; observer && manager && i < manager->GetCount(); ++i) list->Add(observer, manager->GetItem(i));
}

void SubjectListBuildColourItem(CObserver* observer, CSubjectList<CPrxColourItem>* list, CPrxColourManager* manager) {
  if (!list) return;
  list->Clear(observer);
  for (unsigned l = 0; observer && manager && l < manager->GetCount(); ++l) {
    const CPrxColourLibrary* library = manager->GetItem(l);
    for (unsigned i = 0; i < library->GetCount(); ++i) list->Add(observer, library->GetItem(i));
  }
}
