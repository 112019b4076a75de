#pragma once
// The mirror of a slot of a part: colours, a gobo or a prism.
#include "core/Subject.h"

// Still missing: everything but being a subject that selections can hold.
class CPrxPersSlot : public CSubject {};
