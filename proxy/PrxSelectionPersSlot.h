#pragma once
// The selection of slot mirrors that the editor screens work on.
#include "proxy/PrxPersSlot.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersSlot : public CSelection<CPrxPersSlot> {};
