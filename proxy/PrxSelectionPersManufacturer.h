#pragma once
// The selection of manufacturer mirrors that the editor screens work on.
#include "proxy/PrxPersManufacturer.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersManufacturer : public CSelection<CPrxPersManufacturer> {};
