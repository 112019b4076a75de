#pragma once
// The mirror of a DMX range of a part or of a slot.
#include "core/Subject.h"

// Still missing: everything but being a subject that selections can hold.
class CPrxPersRange : public CSubject {};
