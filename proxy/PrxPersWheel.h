#pragma once
// The mirror of a part (wheel) of a model, mode or sub.
#include "core/Subject.h"

// Still missing: everything but being a subject that selections can hold.
class CPrxPersWheel : public CSubject {};
