#pragma once
// The selection of part (wheel) mirrors that the editor screens work on.
#include "proxy/PrxPersWheel.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersWheel : public CSelection<CPrxPersWheel> {};
