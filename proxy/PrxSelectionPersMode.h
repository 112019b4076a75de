#pragma once
// The selection of mode mirrors that the editor screens work on.
#include "proxy/PrxPersMode.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersMode : public CSelection<CPrxPersMode> {};
