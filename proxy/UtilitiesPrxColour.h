#pragma once
// Rebuilding a subject list from the colour manager's mirrors, as the personality builders do
// (proxy/UtilitiesPrxPersonality.h): a null list changes nothing, a null observer or manager
// leaves it empty.
#include "proxy/PrxColourItem.h"
#include "proxy/PrxColourLibrary.h"
#include "proxy/PrxColourManager.h"
#include "proxy/SubjectList.h"

class CObserver;

void SubjectListBuildColourLibrary(CObserver* observer, CSubjectList<CPrxColourLibrary>* list,
                                   CPrxColourManager* manager);
// Every colour of every library, library by library.
void SubjectListBuildColourItem(CObserver* observer, CSubjectList<CPrxColourItem>* list, CPrxColourManager* manager);
