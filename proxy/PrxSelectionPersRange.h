#pragma once
// The selection of range mirrors that the editor screens work on.
#include "proxy/PrxPersRange.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersRange : public CSelection<CPrxPersRange> {};
