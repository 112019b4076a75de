#pragma once
// The mirror of a mode, one DMX channel layout of a model.
#include "core/Subject.h"

// Still missing: everything but being a subject that selections can hold.
class CPrxPersMode : public CSubject {};
