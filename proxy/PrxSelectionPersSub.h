#pragma once
// The selection of sub mirrors that the editor screens work on.
#include "proxy/PrxPersSub.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersSub : public CSelection<CPrxPersSub> {};
