#pragma once
// The selection of model mirrors that the editor screens work on.
#include "proxy/PrxPersModel.h"
#include "proxy/Selection.h"

// Still missing: Next and Previous.
class CPrxSelectionPersModel : public CSelection<CPrxPersModel> {};
